// Where boardctl's data goes: the file name of each record from the --out pattern, and the
// CSV log of rows (measurements, VARO polls), on standard output or appended to a file as
// each row comes (files::AppendFile).
#pragma once

#include "files/AppendFile.h"
#include "record/Record.h"

#include <memory>
#include <string>
#include <string_view>

namespace boardctl {

// "20261216T145502.123Z": a capture time that fits in a file name.
std::string compactTimestamp(record::Timestamp time);
// The pattern with every "{n}" replaced by the capture number, zero-padded to 6 digits,
// and every "{time}" by the compact capture time.
std::string expandPattern(std::string_view pattern, int number, record::Timestamp time);

// CSV rows under a header, to standard output (empty path) or to a file: a new file gets
// the header, a log with the same header is continued, anything else is refused. Each row
// is one write, there at once for `tail -f`; a crash or an interrupt loses at most the row
// being written, and a full disk keeps the rows before it. Failures throw files::FileError
// (without a path for standard output).
class RowLog {
public:
    RowLog(const std::string &path, std::string_view header);

    // One row; the line end is added.
    void write(std::string_view row);

    // What the constructor would refuse, found before any board is asked.
    static void check(const std::string &path, std::string_view header);

private:
    std::unique_ptr<files::AppendFile> m_file;   // none: standard output
};

} // namespace boardctl
