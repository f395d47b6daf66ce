#include "ReadingsLog.h"

#include "ReadingsCsv.h"

namespace pendra {

ReadingsLog::ReadingsLog(std::unique_ptr<RowFile> file) : m_file(std::move(file)) {}

std::unique_ptr<ReadingsLog> ReadingsLog::open(const std::string &path)
{
    return std::make_unique<ReadingsLog>(openRowFile(path, kReadingsHeader));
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
