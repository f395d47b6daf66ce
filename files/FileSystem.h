// The few calls of the operating system that the writers need, on C runtime file
// descriptors, so that AtomicFile.cpp and AppendFile.cpp are the same on every system.
// FileSystemPosix.cpp and FileSystemWindows.cpp implement them. A call that fails returns
// -1, false or nothing and leaves the reason in errno, unless it says otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace files::os {

enum class OpenMode {
    CreateNew,        // a new file, for writing; fails when the name exists
    WriteExisting,    // an existing FIFO or device, for writing, nothing truncated
    AppendOrCreate,   // a regular file, created when missing, read and appended to; on
                      // Windows no other may write it while it is open (fails with EBUSY)
};

// FIFOs: with waitForReader false, opening a FIFO that no one reads fails (ENXIO) at once
// instead of waiting for a reader.
int open(const std::filesystem::path &path, OpenMode mode, bool waitForReader = true);
// A new file in `folder` that has no name until nameUnnamed gives it one (Linux's
// O_TMPFILE), for writing: a process killed before that leaves nothing behind. -1 where the
// system or the file system has none, and for any error (the named way then says why).
int createUnnamed(const std::filesystem::path &folder);
// Gives the unnamed file `fd` the name `to`; fails with EEXIST when `to` exists, and with
// some other error where the system cannot name it (no /proc, say).
std::error_code nameUnnamed(int fd, const std::filesystem::path &to);
// Takes the one writer's lock of the regular file `fd` until it is closed, so that a second
// writer, in this process or another, is refused rather than mixing its lines in: false,
// with errno EBUSY, when another holds it. Advisory on POSIX (flock), which every writer of
// ours takes; on Windows the share mode of the open holds it.
bool lockForWriting(int fd);
// Whether a writer holds the lock of the regular file `path` now.
bool heldByWriter(const std::filesystem::path &path);
// Writes all of `bytes`, going on after short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes);
// Up to `count` bytes from `offset`, fewer at the end of the file.
std::optional<std::string> readAt(int fd, std::uint64_t offset, std::size_t count);
std::optional<std::uint64_t> size(int fd);
bool truncate(int fd, std::uint64_t size);
// Waits until the file's data is on the disk.
bool sync(int fd);
bool close(int fd);
// Makes a rename in `folder` durable; a system without it, or a file system that cannot,
// is left as it is: the rename has happened either way.
void syncFolder(const std::filesystem::path &folder);
// Renames `from` over `to`, replacing it in one step.
std::error_code replace(const std::filesystem::path &from, const std::filesystem::path &to);
// Whether this process may write `path` (a file or a folder's entries).
bool writable(const std::filesystem::path &path);
// Gives the new file `fd` the permission bits of the existing file `from`, where the
// system has them.
void copyPermissions(const std::filesystem::path &from, int fd);

} // namespace files::os
