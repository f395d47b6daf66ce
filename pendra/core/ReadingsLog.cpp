#include "ReadingsLog.h"

#include "ReadingsCsv.h"

namespace pendra {

ReadingsLog::ReadingsLog(std::unique_ptr<RowFile> file) : m_file(std::move(file)) {}

std::unique_ptr<ReadingsLog> ReadingsLog::open(const std::filesystem::path &path)
{
    return std::make_unique<ReadingsLog>(openRowFile(path, kReadingsHeader));
}

std::string ReadingsLog::pathText() const
{
    const std::u8string text = m_file->path().u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::string> ReadingsLog::add(Timestamp time, const PollReadings &readings)
{
    if (m_failed || !readings.full())
        return std::nullopt;
    try {
        m_file->append(readingsRow(time, readings.words, readings.digitalInputs));
    } catch (const RowFileError &error) {
        m_failed = true;
        return error.what();
    }
    return std::nullopt;
}

} // namespace pendra
