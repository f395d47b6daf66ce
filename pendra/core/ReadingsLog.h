// The panel's log: a row for each poll whose reply came whole, in the readings' CSV
// (ReadingsCsv.h), appended to its file by the shared append writer as the poll is taken
// and flushed to the disk, so that `tail -f` shows it and a crash or a power cut loses at
// most the row being written. A poll without a whole reply writes nothing: a log holds
// only what the board said. Once a row cannot be written, or the file has been deleted,
// the log writes nothing more; its file keeps every row written before. A file renamed
// while it is written is followed under its new name.
#pragma once

#include "files/AppendFile.h"
#include "pendra/core/FileTracker.h"
#include "pendra/core/History.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pendra {

class ReadingsLog {
public:
    // Opens `path` for the readings: a new file gets the header, a log of readings is
    // continued, any other file refused. A FIFO without a reader is refused at once
    // rather than waited for. Throws files::FileError.
    explicit ReadingsLog(const std::filesystem::path &path);

    // The file's path as UTF-8, for the caption and messages: its name now, after a rename
    // the new one. May be asked from another thread than the one adding rows.
    std::string pathText() const;

    // Looks whether the file is still there, and appends the poll's row. Returns why the
    // log stops, the first time it does ("cannot write FILE: No space left on device",
    // "FILE was deleted").
    std::optional<std::string> add(Timestamp time, const PollReadings &readings);

private:
    // Follows a rename; the reason to stop when the file is gone.
    std::optional<std::string> followFile();

    mutable std::mutex m_pathMutex;
    std::filesystem::path m_path;   // guarded by m_pathMutex
    files::AppendFile m_file;
    FileTracker m_tracker;
    bool m_stopped = false;
};

} // namespace pendra
