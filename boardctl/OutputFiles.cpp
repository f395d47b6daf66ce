#include "OutputFiles.h"

#include <cerrno>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <system_error>

namespace boardctl {
namespace {

void replaceAll(std::string &text, std::string_view placeholder, const std::string &value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

std::string systemReason()
{
    return std::generic_category().message(errno);
}

// A name beside path that no other writer picks: ".name.part-1a2b3c4d".
std::string temporaryPathFor(const std::string &path)
{
    const std::filesystem::path target(path);
    std::ostringstream name;
    name << '.' << target.filename().string() << ".part-" << std::hex << std::setw(8)
         << std::setfill('0') << std::random_device{}();
    return (target.parent_path() / name.str()).string();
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
    padded << std::setw(6) << std::setfill('0') << number;
    std::string name(pattern);
    replaceAll(name, "{n}", padded.str());
    replaceAll(name, "{time}", compactTimestamp(time));
    return name;
}

RowLog::RowLog(const std::string &path) : m_path(path)
{
    if (m_path.empty())
        return;
    m_temporaryPath = temporaryPathFor(m_path);
    m_file.open(m_temporaryPath, std::ios::binary | std::ios::trunc);
    if (!m_file)
        throw FileError("cannot write " + m_path + ": " + systemReason());
}

RowLog::~RowLog()
{
    if (!m_path.empty() && !m_finished) {
        m_file.close();
        std::error_code ignored;
        std::filesystem::remove(m_temporaryPath, ignored);
    }
}

void RowLog::write(std::string_view row)
{
    std::ostream &out = m_path.empty() ? std::cout : m_file;
    out << row << '\n';
    // Rows are few and far between; each reaches the file at once.
    out.flush();
    if (!out)
        throw FileError("cannot write " + (m_path.empty() ? std::string("standard output") : m_path)
                        + ": " + systemReason());
}

void RowLog::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_path.empty()) {
        std::cout.flush();
        return;
    }
    m_file.close();
    std::error_code error;
    if (m_file.fail())
        error = std::error_code(errno, std::generic_category());
    else
        std::filesystem::rename(m_temporaryPath, m_path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(m_temporaryPath, ignored);
        throw FileError("cannot write " + m_path + ": " + error.message());
    }
}

} // namespace boardctl
