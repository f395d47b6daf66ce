/*
 * Builds the file name of a capture from a pattern, and sends log rows either to an append file or
 * to standard output, a choice RowLog makes once, when constructed, and keeps as m_file being set
 * or null.
 */
#include "boardctl/OutputFiles.h"

#include "boardctl/StandardOutput.h"

#include <iomanip>
#include <sstream>

namespace boardctl {
namespace {

void replaceAll(std::string &text, std::string_view placeholder, const std::string &value)
{
    // The search goes on behind the inserted value, so a value that itself held the placeholder
    // would not be expanded again and the loop ends.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

std::string compactTimestamp(record::Timestamp time)
{
    std::string text = record::formatTimestamp(time);   // 2026-12-16T14:55:02.123Z
    std::erase(text, '-');
    std::erase(text, ':');
    return text;
}

std::string expandPattern(std::string_view pattern, int number, record::Timestamp time)
{
    std::ostringstream padded;
    // The width is a minimum: 42 becomes 000042, while 1234567 keeps all seven digits.
    padded << std::setw(6) << std::setfill('0') << number;
    std::string name(pattern);
    replaceAll(name, "{n}", padded.str());
    replaceAll(name, "{time}", compactTimestamp(time));
    return name;
}

RowLog::RowLog(const std::string &path, std::string_view header)
{
    if (!path.empty())
        m_file = std::make_unique<files::AppendFile>(path, header);
    else
        write(header);
}

void RowLog::write(std::string_view row)
{
    if (m_file) {
        m_file->appendLine(row);
        return;
    }
    // Rows are few and far between; each reaches the reader at once.
    writeStandardOutput(std::string(row) + '\n');
}

void RowLog::check(const std::string &path, std::string_view header)
{
    if (!path.empty())
        files::AppendFile::check(path, header);
}

} // namespace boardctl
