// FileTracker on Windows: the C runtime opens a log without delete sharing, so while it is
// written its file can be neither deleted nor renamed, and its name stays what it was.
#include "pendra/core/FileTracker.h"

namespace pendra {

FileTracker::FileTracker(const std::filesystem::path &path) : m_path(path) {}

FileTracker::~FileTracker() = default;

std::optional<std::filesystem::path> FileTracker::currentPath() const
{
    return m_path;
}

} // namespace pendra
