/*
 * Appends whole polls to a file as CSV rows, syncing after each; the first write error is returned
 * as text and ends the logging.
 */
#include "ReadingsLog.h"

#include "FileProblemText.h"
#include "ReadingsCsv.h"

namespace pendra {

ReadingsLog::ReadingsLog(const std::filesystem::path &path)
    : m_path(path), m_file(path, kReadingsHeader, files::FifoOpen::FailWithoutReader)
{
}

std::string ReadingsLog::pathText() const
{
    const std::u8string text = m_path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::string> ReadingsLog::add(Timestamp time, const PollReadings &readings)
{
    // After a failure this returns nothing, so the caller hears of the problem once, not at every
    // poll.
    if (m_failed || !readings.full())
        return std::nullopt;
    try {
        m_file.appendLine(readingsRow(time, readings.words, readings.digitalInputs));
        m_file.syncToDisk();
    } catch (const files::FileError &error) {
        m_failed = true;
        return fileProblemText(error);
    }
    return std::nullopt;
}

} // namespace pendra
