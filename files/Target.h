// What a path that a writer was given names, once symbolic links are followed, and the
// checks every writer makes before it writes: the one place that decides which kinds of
// file are replaced, written into or refused.
#pragma once

#include <filesystem>

namespace files {

enum class TargetKind {
    Missing,     // nothing there yet (or nothing that can be looked at: the write will say why)
    Regular,     // a file, replaced or appended to
    Stream,      // a FIFO or a character device, written straight into
    Directory,   // refused
    Other,       // a block device or a socket, refused
};

// The path a chain of symbolic links ends at (the path itself when it is no link).
// Throws FileError (for `path`) on a loop of links.
std::filesystem::path finalTarget(const std::filesystem::path &path);

// The kind of file at `target` (a path that is no symbolic link, or is followed).
TargetKind kindOf(const std::filesystem::path &target);

// Throws FileError (for `shown`) for a directory and for Other.
void refuseNonFiles(const std::filesystem::path &shown, TargetKind kind);

// Throws FileError (for `shown`) unless a new file can be made in target's folder: the
// folder exists, is a folder and may be written.
void checkFolderWritable(const std::filesystem::path &shown, const std::filesystem::path &target);

} // namespace files
