// A log of text lines under a header line that grows while it is written, so that
// `tail -f` shows each line as it comes and a crash loses at most the line being written:
// boardctl's row logs and the panel's log.
//
//   files::AppendFile log("io.csv", "time,ain_a,...");   // new: the header is written
//   log.appendLine("2026-12-16T14:55:02.123Z,1023,...");  // one write per line
//
// A file that exists is continued when its first line is the same header, after a last
// line without its line end (a write that a crash cut short) is dropped; a file with
// another first line is refused, so that no log is mixed into something else. A FIFO or a
// character device is written into, the header first. A line that cannot be written
// whole (a full disk) is taken back, so the file ends with whole lines only. A regular file
// has one writer at a time: while a log is open, a second AppendFile of it, in this
// process or another, is refused with inUseError() (FileError.h).
#pragma once

#include "files/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace files {

class AppendFile {
public:
    // Throws FileError: a folder that is missing or may not be written, a directory, a
    // device that is no character device, or Kind::OtherLog.
    AppendFile(const std::filesystem::path &path, std::string_view header,
               FifoOpen fifo = FifoOpen::WaitForReader);
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // The line and its line end in one write. Throws FileError.
    void appendLine(std::string_view line);
    // Waits until the lines written are on the disk, so that a power cut loses none of
    // them (a regular file; a FIFO or a device has nothing to wait for). Throws FileError.
    void syncToDisk();

    // What the constructor would refuse, found without writing anything.
    static void check(const std::filesystem::path &path, std::string_view header);

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_regular = false;
    std::uint64_t m_size = 0;   // the end of the last whole line (regular files)
};

} // namespace files
