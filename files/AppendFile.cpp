#include "files/AppendFile.h"

#include "files/FileError.h"
#include "files/FileSystem.h"
#include "files/Target.h"

#include <cerrno>
#include <fstream>
#include <string>

namespace files {
namespace {

namespace fs = std::filesystem;

// How far back from the end a partial last line is looked for at a time.
constexpr std::size_t kTailChunk = 4096;

// EBUSY is the lock of another writer (FileSystem.h).
[[noreturn]] void fail(const fs::path &path)
{
    throw FileError(path, FileError::Kind::System, errno == EBUSY ? inUseError() : lastError());
}

std::string headerLine(std::string_view header)
{
    return std::string(header) + '\n';
}

// Whether the file `fd` of `size` bytes begins with the header line.
bool startsWithHeader(const fs::path &path, int fd, std::uint64_t size, std::string_view header)
{
    const std::string line = headerLine(header);
    if (size < line.size())
        return false;
    const auto start = os::readAt(fd, 0, line.size());
    if (!start)
        fail(path);
    return *start == line;
}

// The end of the last whole line: just after the last line end.
std::uint64_t endOfLastLine(const fs::path &path, int fd, std::uint64_t size)
{
    std::uint64_t end = size;
    while (end > 0) {
        const std::uint64_t from = end > kTailChunk ? end - kTailChunk : 0;
        const auto chunk = os::readAt(fd, from, std::size_t(end - from));
        if (!chunk)
            fail(path);
        const std::size_t at = chunk->rfind('\n');
        if (at != std::string::npos)
            return from + at + 1;
        end = from;
    }
    return 0;
}

} // namespace

AppendFile::AppendFile(const fs::path &path, std::string_view header, FifoOpen fifo) : m_path(path)
{
    const TargetKind kind = kindOf(path);
    refuseNonFiles(path, kind);
    m_regular = kind != TargetKind::Stream;
    m_fd = os::open(path, m_regular ? os::OpenMode::AppendOrCreate : os::OpenMode::WriteExisting,
                    fifo == FifoOpen::WaitForReader);
    if (m_fd < 0)
        fail(path);
    try {
        // Before anything is read or cut back: a second writer would mix its lines into
        // this log's and cut it back to the end it remembers.
        if (m_regular && !os::lockForWriting(m_fd))
            fail(path);
        const auto size = m_regular ? os::size(m_fd) : std::optional<std::uint64_t>(0);
        if (!size)
            fail(path);
        if (*size == 0) {
            appendLine(header);
            return;
        }
        if (!startsWithHeader(path, m_fd, *size, header))
            throw FileError(path, FileError::Kind::OtherLog);
        m_size = endOfLastLine(path, m_fd, *size);
        if (m_size != *size && !os::truncate(m_fd, m_size))
            fail(path);
    } catch (...) {
        os::close(m_fd);
        throw;
    }
}

AppendFile::~AppendFile()
{
    if (m_regular)
        os::sync(m_fd);
    os::close(m_fd);
}

void AppendFile::appendLine(std::string_view line)
{
    const std::string bytes = std::string(line) + '\n';
    if (!os::writeAll(m_fd, bytes)) {
        const std::error_code error = lastError();
        // What a short write left of the line goes again: the file ends with a whole line.
        if (m_regular)
            os::truncate(m_fd, m_size);
        throw FileError(m_path, FileError::Kind::System, error);
    }
    m_size += bytes.size();
}

void AppendFile::syncToDisk()
{
    if (m_regular && !os::sync(m_fd))
        fail(m_path);
}

void AppendFile::check(const fs::path &path, std::string_view header)
{
    const fs::path target = finalTarget(path);
    const TargetKind kind = kindOf(target);
    refuseNonFiles(path, kind);
    if (kind == TargetKind::Missing) {
        checkFolderWritable(path, target);
        return;
    }
    if (!os::writable(target))
        fail(path);
    if (kind != TargetKind::Regular)
        return;
    if (os::heldByWriter(target))
        throw FileError(path, FileError::Kind::System, inUseError());
    std::ifstream file(target, std::ios::binary);
    const std::string line = headerLine(header);
    std::string start(line.size(), '\0');
    file.read(start.data(), std::streamsize(start.size()));
    if (file.bad())
        fail(path);
    // An empty file takes the header; anything else must begin with it.
    if (file.gcount() > 0 && (std::size_t(file.gcount()) != start.size() || start != line))
        throw FileError(path, FileError::Kind::OtherLog);
}

} // namespace files
