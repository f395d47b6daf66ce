// Follows a file that is being written by what it is rather than by its name, so that a
// log notices when its file is deleted (the rows would go nowhere) or renamed (the caption
// should name it as it is now called).
#pragma once

#include <filesystem>
#include <optional>

namespace pendra {

class FileTracker {
public:
    // Takes hold of the file `path` leads to now.
    explicit FileTracker(const std::filesystem::path &path);
    ~FileTracker();
    FileTracker(const FileTracker &) = delete;
    FileTracker &operator=(const FileTracker &) = delete;

    // The file's name now: `path` as given while that still names it, its new path after
    // a rename, nothing once it has no name left (deleted). Where the system cannot tell,
    // `path` as given.
    std::optional<std::filesystem::path> currentPath() const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_nameAtStart;   // the system's name of the file when taken
    int m_fd = -1;
};

} // namespace pendra
