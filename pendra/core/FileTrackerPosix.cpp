// FileTracker on Linux: a descriptor that refers to the file without opening it for reading
// (O_PATH, so a FIFO gets no reader), its link count, and its name in /proc/self/fd.
#include "pendra/core/FileTracker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace pendra {
namespace {

// The name the kernel keeps for an open descriptor; it follows renames.
std::optional<std::filesystem::path> nameOf(int fd)
{
    std::error_code error;
    const auto name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (error)
        return std::nullopt;
    return name;
}

} // namespace

FileTracker::FileTracker(const std::filesystem::path &path)
    : m_path(path), m_fd(::open(path.c_str(), O_PATH | O_CLOEXEC))
{
    if (m_fd >= 0)
        m_nameAtStart = nameOf(m_fd).value_or(std::filesystem::path());
}

FileTracker::~FileTracker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::filesystem::path> FileTracker::currentPath() const
{
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        return m_path;
    if (status.st_nlink == 0)
        return std::nullopt;
    const auto name = nameOf(m_fd);
    // The name it was taken under was removed while another hard link keeps the file:
    // that other name is not known here.
    constexpr std::string_view kRemoved = " (deleted)";
    if (!name || m_nameAtStart.empty() || *name == m_nameAtStart || name->native().ends_with(kRemoved))
        return m_path;
    return name;
}

} // namespace pendra
