// The writers' system calls on POSIX systems.
#include "files/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace files::os {

int open(const std::filesystem::path &path, OpenMode mode, bool waitForReader)
{
    // O_CLOEXEC keeps the descriptor out of programs this process starts; O_NOCTTY stops a
    // terminal opened as the output from becoming the controlling terminal.
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (mode) {
    // O_EXCL turns a taken name into EEXIST, on which createTemporary tries another name.
    case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case OpenMode::WriteExisting: flags |= O_WRONLY | (waitForReader ? 0 : O_NONBLOCK); break;
    // Readable as well, since readAt works on this descriptor. O_APPEND places each write at the
    // current end, so after truncate the next one starts at the new end.
    case OpenMode::AppendOrCreate: flags |= O_RDWR | O_APPEND | O_CREAT; break;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    // O_NONBLOCK served the open only: the writes wait as a file's do.
    if (fd >= 0 && (flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// flock's locks belong to the open file (not the process, as fcntl's do), so a second
// open in this process is refused too, and closing any other descriptor of the file
// keeps it.
bool tryLock(int fd, int operation)
{
    int result = 0;
    do {
        // LOCK_NB refuses at once instead of waiting for the holder. The refusal is turned into
        // EBUSY, the value heldByWriter tests and the Windows open gives.
        result = ::flock(fd, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK)
        errno = EBUSY;
    return result == 0;
}

} // namespace

int createUnnamed(const std::filesystem::path &folder)
{
#ifdef O_TMPFILE
    int fd = -1;
    do {
        // No O_EXCL here: with O_TMPFILE it would forbid linking the file to a name later.
        fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

std::error_code nameUnnamed(int fd, const std::filesystem::path &to)
{
#ifdef AT_EMPTY_PATH
    // Through /proc, as any process may; linking the descriptor itself needs a privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is itself a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the open
    // file behind it.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    // A taken name ends the attempt here: nameWritten tells it from other errors and goes on to a
    // rename.
    if (errno == EEXIST)
        return {EEXIST, std::generic_category()};
    if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0)
        return {};
    return {errno, std::generic_category()};
#else
    (void)fd;
    (void)to;
    return std::make_error_code(std::errc::operation_not_supported);
#endif
}

bool lockForWriting(int fd)
{
    return tryLock(fd, LOCK_EX);
}

bool heldByWriter(const std::filesystem::path &path)
{
    // O_NONBLOCK keeps the check from hanging should the path be a FIFO without a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A shared lock conflicts with the writer's exclusive one but not with another check. Failures
    // other than EBUSY count as not held, and a lock gained here goes with the close.
    const bool held = !tryLock(fd, LOCK_SH) && errno == EBUSY;
    ::close(fd);
    return held;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write leaves the rest for the next round: 4 of 10 bytes written, 6 still to go.
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::optional<std::string> readAt(int fd, std::uint64_t offset, std::size_t count)
{
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        // pread leaves the file position alone. With offset 100 and count 8, a first read of 5
        // bytes is followed by one of 3 at 105.
        const ssize_t read = ::pread(fd, bytes.data() + got, count - got, off_t(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        got += std::size_t(read);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::uint64_t> size(int fd)
{
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return std::uint64_t(info.st_size);
}

bool truncate(int fd, std::uint64_t size)
{
    return ::ftruncate(fd, off_t(size)) == 0;
}

bool sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool close(int fd)
{
    // After close the descriptor is gone even when it reports EINTR: no second close.
    return ::close(fd) == 0 || errno == EINTR;
}

void syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::error_code replace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // Both names must be on one file system, which holds because temporaryName puts the temporary
    // file in the target's folder.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return {errno, std::generic_category()};
    return {};
}

bool writable(const std::filesystem::path &path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

void copyPermissions(const std::filesystem::path &from, int fd)
{
    struct stat info{};
    // A missing target leaves the mode from the creation. fchmod is not subject to the umask, so
    // the old bits arrive unchanged: 0100640 & 07777 gives 0640.
    if (::stat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd, info.st_mode & 07777);
}

} // namespace files::os
