/*
 * Resolves an output path to the file it really names and decides whether a writer may go on.
 * finalTarget follows the links first, kindOf then sorts what is there, and refuseNonFiles throws
 * for the kinds no writer accepts; checkFolderWritable serves targets that need a new name in
 * their folder. Errors carry the path as the caller gave it, not the resolved one.
 */
#include "files/Target.h"

#include "files/FileError.h"
#include "files/FileSystem.h"

#include <cerrno>

namespace files {
namespace {

namespace fs = std::filesystem;

// As the system's own limit on the links one path may pass through (Linux: 40).
constexpr int kMaxLinks = 40;

fs::path folderOf(const fs::path &target)
{
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

} // namespace

fs::path finalTarget(const fs::path &path)
{
    fs::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        // A path that cannot be looked at ends the walk too, so a link to a missing file yields
        // that file's name and not the link's.
        if (!fs::is_symlink(fs::symlink_status(target, error)) || error)
            return target;
        // Reached with 40 links already followed and the target still a link; this is also what
        // ends a loop.
        if (links == kMaxLinks)
            throw FileError(path, FileError::Kind::System, std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const fs::path link = fs::read_symlink(target, error);
        if (error)
            throw FileError(path, FileError::Kind::System, error);
        target = link.is_absolute() ? link : folderOf(target) / link;
    }
}

TargetKind kindOf(const fs::path &target)
{
    std::error_code error;
    switch (fs::status(target, error).type()) {
    case fs::file_type::regular: return TargetKind::Regular;
    case fs::file_type::directory: return TargetKind::Directory;
    case fs::file_type::fifo:
    case fs::file_type::character: return TargetKind::Stream;
    case fs::file_type::block:
    case fs::file_type::socket: return TargetKind::Other;
    default: return TargetKind::Missing;
    }
}

void refuseNonFiles(const fs::path &shown, TargetKind kind)
{
    if (kind == TargetKind::Directory)
        throw FileError(shown, FileError::Kind::System, std::make_error_code(std::errc::is_a_directory));
    if (kind == TargetKind::Other)
        throw FileError(shown, FileError::Kind::NotAFile);
}

void checkFolderWritable(const fs::path &shown, const fs::path &target)
{
    const fs::path folder = folderOf(target);
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // Tested before the error code, which may be set for a missing folder as well.
    if (status.type() == fs::file_type::not_found)
        throw FileError(shown, FileError::Kind::System, std::make_error_code(std::errc::no_such_file_or_directory));
    if (error)
        throw FileError(shown, FileError::Kind::System, error);
    if (status.type() != fs::file_type::directory)
        throw FileError(shown, FileError::Kind::System, std::make_error_code(std::errc::not_a_directory));
    if (!os::writable(folder))
        throw FileError(shown, FileError::Kind::System, lastError());
}

} // namespace files
