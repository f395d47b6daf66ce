#include "pendra/core/LogFileName.h"

namespace pendra {

std::filesystem::path logFilePath(const std::filesystem::path &chosen)
{
    std::error_code error;
    // A name that cannot be looked at is taken as named: opening it says why it fails.
    const auto status = std::filesystem::symlink_status(chosen, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return chosen;
    if (std::filesystem::exists(status) || chosen.has_extension() || !chosen.has_filename())
        return chosen;
    std::filesystem::path withSuffix = chosen;
    withSuffix += ".csv";
    return withSuffix;
}

} // namespace pendra
