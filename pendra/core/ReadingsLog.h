// The panel's log: a row for each poll whose reply came whole, in the readings' CSV
// (ReadingsCsv.h), appended to its file as the poll is taken. A poll without a whole reply
// writes nothing: a log holds only what the board said. Once a row cannot be written the
// log writes nothing more; its file keeps every row written before.
#pragma once

#include "History.h"
#include "RowFile.h"

#include <memory>
#include <optional>
#include <string>

namespace pendra {

class ReadingsLog {
public:
    // Takes a file opened for the readings' header (openRowFile).
    explicit ReadingsLog(std::unique_ptr<RowFile> file);
    // Opens `path` for the readings. Throws RowFileError.
    static std::unique_ptr<ReadingsLog> open(const std::filesystem::path &path);

    // The file's path as UTF-8, for the caption and messages.
    std::string pathText() const;

    // Appends the poll's row. Returns why it could not, the first time a write fails.
    std::optional<std::string> add(Timestamp time, const PollReadings &readings);

private:
    std::unique_ptr<RowFile> m_file;
    bool m_failed = false;
};

} // namespace pendra
