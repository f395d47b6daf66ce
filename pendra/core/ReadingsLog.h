// The panel's log: a row for each poll whose reply came whole, in the readings' CSV
// (ReadingsCsv.h), appended to its file by the shared append writer as the poll is taken
// and flushed to the disk, so that `tail -f` shows it and a crash or a power cut loses at
// most the row being written. A poll without a whole reply writes nothing: a log holds
// only what the board said. Once a row cannot be written the log writes nothing more; its
// file keeps every row written before.
#pragma once

#include "AppendFile.h"
#include "History.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pendra {

class ReadingsLog {
public:
    // Opens `path` for the readings: a new file gets the header, a log of readings is
    // continued, any other file refused. A FIFO without a reader is refused at once
    // rather than waited for. Throws files::FileError.
    explicit ReadingsLog(const std::filesystem::path &path);

    // The file's path as UTF-8, for the caption and messages.
    std::string pathText() const;

    // Appends the poll's row. Returns why it could not, the first time a write fails.
    std::optional<std::string> add(Timestamp time, const PollReadings &readings);

private:
    std::filesystem::path m_path;
    files::AppendFile m_file;
    bool m_failed = false;
};

} // namespace pendra
