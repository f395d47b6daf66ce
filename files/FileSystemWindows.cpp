// The writers' system calls on Windows, through the C runtime's descriptors.
#include "files/FileSystem.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace files::os {

int open(const std::filesystem::path &path, OpenMode mode, bool)
{
    int flags = _O_BINARY | _O_NOINHERIT;
    // A log is the one writer's: others may read it (tail), not write it.
    int share = _SH_DENYNO;
    switch (mode) {
    case OpenMode::CreateNew: flags |= _O_WRONLY | _O_CREAT | _O_EXCL; break;
    case OpenMode::WriteExisting: flags |= _O_WRONLY; break;
    case OpenMode::AppendOrCreate:
        flags |= _O_RDWR | _O_APPEND | _O_CREAT;
        share = _SH_DENYWR;
        break;
    }
    int fd = -1;
    if (::_wsopen_s(&fd, path.c_str(), flags, share, _S_IREAD | _S_IWRITE) != 0) {
        if (_doserrno == ERROR_SHARING_VIOLATION)
            errno = EBUSY;
        return -1;
    }
    return fd;
}

// Windows has no file without a name: the writer takes the named way.
int createUnnamed(const std::filesystem::path &)
{
    errno = ENOSYS;
    return -1;
}

std::error_code nameUnnamed(int, const std::filesystem::path &)
{
    return std::make_error_code(std::errc::function_not_supported);
}

// The share mode of the open is the lock.
bool lockForWriting(int)
{
    return true;
}

bool heldByWriter(const std::filesystem::path &path)
{
    // Opening for writing, changing nothing, fails while the writer denies others writes.
    int fd = -1;
    if (::_wsopen_s(&fd, path.c_str(), _O_BINARY | _O_NOINHERIT | _O_WRONLY, _SH_DENYNO, 0) == 0) {
        ::_close(fd);
        return false;
    }
    return _doserrno == ERROR_SHARING_VIOLATION;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // _write returns an int, so one call is held to INT_MAX bytes: 3221225472 bytes go out as
        // 2147483647 and then 1073741825, if each write is complete.
        const unsigned chunk = unsigned(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = ::_write(fd, bytes.data(), chunk);
        if (written < 0)
            return false;
        // A write of nothing would repeat this loop forever, so it counts as a full disk; errno is
        // set here because the call reported no error itself.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::optional<std::string> readAt(int fd, std::uint64_t offset, std::size_t count)
{
    // There is no pread in this runtime: reading moves the descriptor's one position, so it is
    // noted here and put back once the bytes are read.
    const long long was = ::_telli64(fd);
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0)
        return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const int read = ::_read(fd, bytes.data() + got, unsigned(std::min<std::size_t>(count - got, INT_MAX)));
        if (read < 0)
            return std::nullopt;
        // The end of the file: what was read so far is the result, shorter than `count`.
        if (read == 0)
            break;
        got += std::size_t(read);
    }
    ::_lseeki64(fd, was, SEEK_SET);
    bytes.resize(got);
    return bytes;
}

std::optional<std::uint64_t> size(int fd)
{
    const long long length = ::_filelengthi64(fd);
    if (length < 0)
        return std::nullopt;
    return std::uint64_t(length);
}

bool truncate(int fd, std::uint64_t size)
{
    // _chsize_s returns an error number rather than -1, so only 0 is success.
    return ::_chsize_s(fd, static_cast<long long>(size)) == 0;
}

bool sync(int fd)
{
    return ::_commit(fd) == 0;
}

bool close(int fd)
{
    return ::_close(fd) == 0;
}

// A folder's entries are made durable with the rename itself (MOVEFILE_WRITE_THROUGH).
void syncFolder(const std::filesystem::path &) {}

// The reason comes back as the return value and not in errno: MoveFileExW reports through
// GetLastError, whose numbers belong to system_category. Callers must use the returned code, not
// lastError().
std::error_code replace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever `to` already exists, which is
    // the usual case when a file is rewritten.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {int(::GetLastError()), std::system_category()};
    return {};
}

bool writable(const std::filesystem::path &path)
{
    return ::_waccess(path.c_str(), 2) == 0;
}

// Windows files carry no POSIX permission bits to keep.
void copyPermissions(const std::filesystem::path &, int) {}

} // namespace files::os
