#include "pendra/core/ReadingsLog.h"

#include "pendra/core/FileProblemText.h"
#include "pendra/core/ReadingsCsv.h"

namespace pendra {

ReadingsLog::ReadingsLog(const std::filesystem::path &path)
    : m_path(path), m_file(path, kReadingsHeader, files::FifoOpen::FailWithoutReader), m_tracker(path)
{
}

std::string ReadingsLog::pathText() const
{
    std::lock_guard lock(m_pathMutex);
    const std::u8string text = m_path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::string> ReadingsLog::followFile()
{
    const auto now = m_tracker.currentPath();
    if (!now)
        return pathText() + " was deleted";
    std::lock_guard lock(m_pathMutex);
    m_path = *now;
    return std::nullopt;
}

std::optional<std::string> ReadingsLog::add(Timestamp time, const PollReadings &readings)
{
    if (m_stopped)
        return std::nullopt;
    // Looked at with every poll, whole or not, so that the caption never names a file
    // that is gone for longer than a poll.
    if (auto gone = followFile()) {
        m_stopped = true;
        return gone;
    }
    if (!readings.full())
        return std::nullopt;
    try {
        m_file.appendLine(readingsRow(time, readings.words, readings.digitalInputs));
        m_file.syncToDisk();
    } catch (const files::FileError &error) {
        m_stopped = true;
        return "cannot write " + pathText() + ": " + fileProblemText(error);
    }
    return std::nullopt;
}

} // namespace pendra
