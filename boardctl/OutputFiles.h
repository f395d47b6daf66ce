// Where boardctl's data goes: the file name of each record from the --out pattern, and the
// CSV log of rows (measurements, VARO polls) that appears under its name complete or not
// at all.
#pragma once

#include "Record.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace boardctl {

// A file that could not be read or written; what() names it and says why, in one line.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "20261216T145502.123Z": a capture time that fits in a file name.
std::string compactTimestamp(record::Timestamp time);
// The pattern with every "{n}" replaced by the capture number, zero-padded to 6 digits,
// and every "{time}" by the compact capture time.
std::string expandPattern(std::string_view pattern, int number, record::Timestamp time);

// CSV rows to standard output (empty path) or to a file. A file is written under a
// temporary name beside it and renamed into place by finish(), which also runs when an
// interrupt ends the program, so the file holds whole rows only. Without finish() the
// temporary file is removed.
class RowLog {
public:
    // Throws FileError when the temporary file cannot be made.
    explicit RowLog(const std::string &path);
    ~RowLog();
    RowLog(const RowLog &) = delete;
    RowLog &operator=(const RowLog &) = delete;

    // One row; the line end is added. Throws FileError when the write fails.
    void write(std::string_view row);
    // Puts the file in place (or flushes standard output). Throws FileError.
    void finish();

private:
    std::string m_path;
    std::string m_temporaryPath;
    std::ofstream m_file;
    bool m_finished = false;
};

} // namespace boardctl
