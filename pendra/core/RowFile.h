// A CSV file that rows are appended to while it is read: each row goes out whole in one
// write and is flushed to the disk before the next is taken, so that `tail -f` shows it
// and a crash or power cut loses at most the row being written. A row that could not be
// written whole (a full disk) is taken back, so the file always ends with a whole row.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pendra {

// A log file that could not be opened or written; what() says why, without the path.
class RowFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RowFile {
public:
    virtual ~RowFile() = default;
    virtual const std::filesystem::path &path() const = 0;
    // Appends `row` and a line end. Throws RowFileError.
    virtual void append(std::string_view row) = 0;
};

// Opens `path` for the rows of a CSV whose first line is `header`: a new or empty file
// gets the header; a file that starts with it is continued (a half row a crash left at
// its end is dropped first); any other file is refused. Throws RowFileError.
std::unique_ptr<RowFile> openRowFile(const std::filesystem::path &path, std::string_view header);

} // namespace pendra
