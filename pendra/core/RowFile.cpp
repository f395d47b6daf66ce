#include "RowFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pendra {
namespace {

namespace fs = std::filesystem;

// The system's calls on a file descriptor, under both names.
#ifdef _WIN32
using FileOffset = long long;
int openForAppend(const fs::path &path) { return ::_wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE); }
long long writeSome(int fd, const char *data, std::size_t size) { return ::_write(fd, data, unsigned(size)); }
bool syncToDisk(int fd) { return ::_commit(fd) == 0; }
bool truncateTo(int fd, FileOffset size) { return ::_chsize_s(fd, size) == 0; }
void closeFile(int fd) { ::_close(fd); }
#else
using FileOffset = off_t;
int openForAppend(const fs::path &path) { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644); }
long long writeSome(int fd, const char *data, std::size_t size) { return ::write(fd, data, size); }
bool syncToDisk(int fd) { return ::fdatasync(fd) == 0; }
bool truncateTo(int fd, FileOffset size) { return ::ftruncate(fd, size) == 0; }
void closeFile(int fd) { ::close(fd); }
#endif

// A half row longer than this at a log's end is no half row of ours.
constexpr std::size_t kTailLook = 1 << 16;

std::string systemReason(int error)
{
    return std::generic_category().message(error);
}

// Where appending continues: 0 for a new or empty file, else the end of its last whole
// row. Refuses a file that is not a log with `header`.
std::uintmax_t sizeToContinue(const fs::path &path, std::string_view header)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return 0;
    if (fs::is_directory(status))
        throw RowFileError("it is a folder");
    if (!fs::is_regular_file(status))
        throw RowFileError("it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        throw RowFileError(error.message());
    if (size == 0)
        return 0;
    std::ifstream in(path, std::ios::binary);
    std::string first(header.size() + 1, '\0');
    if (!in.read(first.data(), std::streamsize(first.size())) || first != std::string(header) + "\n")
        throw RowFileError("it holds other data than this log: its first line is not \"" + std::string(header) + "\"");
    const std::uintmax_t tailStart = size - std::min<std::uintmax_t>(size, kTailLook);
    std::string tail(std::size_t(size - tailStart), '\0');
    in.seekg(std::streamoff(tailStart));
    if (!in.read(tail.data(), std::streamsize(tail.size())))
        throw RowFileError(systemReason(errno));
    const std::size_t lastEnd = tail.rfind('\n');
    if (lastEnd == std::string::npos)
        throw RowFileError("its last line is not a row of this log");
    return tailStart + lastEnd + 1;
}

class FdRowFile : public RowFile {
public:
    FdRowFile(fs::path path, int fd, std::uintmax_t size) : m_path(std::move(path)), m_fd(fd), m_size(size) {}
    ~FdRowFile() override { closeFile(m_fd); }

    const fs::path &path() const override { return m_path; }

    void append(std::string_view row) override
    {
        std::string line(row);
        line += '\n';
        // One write normally takes the whole row; a short one is followed up.
        std::size_t done = 0;
        while (done < line.size()) {
            const long long written = writeSome(m_fd, line.data() + done, line.size() - done);
            if (written <= 0) {
                const int error = written < 0 ? errno : ENOSPC;
                // The part that did go out is taken back: the file ends with a whole row.
                if (done > 0)
                    truncateTo(m_fd, FileOffset(m_size));
                throw RowFileError(systemReason(error));
            }
            done += std::size_t(written);
        }
        if (!syncToDisk(m_fd))
            throw RowFileError(systemReason(errno));
        m_size += line.size();
    }

private:
    fs::path m_path;
    int m_fd;
    std::uintmax_t m_size;   // bytes of whole rows in the file
};

} // namespace

std::unique_ptr<RowFile> openRowFile(const fs::path &path, std::string_view header)
{
    const std::uintmax_t size = sizeToContinue(path, header);
    const int fd = openForAppend(path);
    if (fd < 0)
        throw RowFileError(systemReason(errno));
    auto rows = std::make_unique<FdRowFile>(path, fd, size);
    // A half row a crash left behind would spoil the next one.
    std::error_code error;
    if (size > 0 && fs::file_size(path, error) != size && !truncateTo(fd, FileOffset(size)))
        throw RowFileError(systemReason(errno));
    if (size == 0)
        rows->append(header);
    return rows;
}

} // namespace pendra
