#include "files/FileError.h"

#include <cerrno>

namespace files {

// The base class is built first, so the message reads `path` before it is moved into m_path.
FileError::FileError(std::filesystem::path path, Kind kind, std::error_code code)
    : std::runtime_error(path.string() + ": cannot be written"), m_path(std::move(path)), m_kind(kind),
      m_code(code)
{
}

std::string FileError::reason() const
{
    return m_kind == Kind::System ? m_code.message() : std::string();
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

namespace {

// The system's own word for it ("Device or resource busy") does not say what to do.
class InUseCategory : public std::error_category {
public:
    const char *name() const noexcept override { return "files"; }
    std::string message(int) const override { return "another program is writing it"; }
};

} // namespace

std::error_code inUseError()
{
    static const InUseCategory category;
    return {1, category};
}

} // namespace files
