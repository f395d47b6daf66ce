#include "files/AtomicFile.h"

#include "files/FileError.h"
#include "files/FileSystem.h"
#include "files/Target.h"

#include <cerrno>
#include <cstdio>
#include <random>

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 10;

// A hidden name beside `target` that no other writer picks: ".rec.csv.1a2b3c4d.tmp".
fs::path temporaryName(const fs::path &target, std::random_device &entropy)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(entropy()));
    fs::path name(".");
    name += target.filename();
    name += suffix;
    return target.parent_path() / name;
}

fs::path folderOf(const fs::path &target)
{
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// Gives the unnamed file `fd`, written and on the disk, the name `target`. A missing target
// is linked in one step. An existing one is replaced by a rename from a temporary name
// that is linked just before it: the only moment at which a killed process leaves a file
// behind. False, with nothing named, where the system cannot link the file; throws
// FileError for a rename that fails.
bool nameWritten(const fs::path &shown, const fs::path &target, int fd)
{
    std::error_code error = os::nameUnnamed(fd, target);
    if (!error)
        return true;
    if (error != std::errc::file_exists)
        return false;
    std::random_device entropy;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = temporaryName(target, entropy);
        error = os::nameUnnamed(fd, temporary);
        if (error == std::errc::file_exists)
            continue;
        if (error)
            return false;
        error = os::replace(temporary, target);
        if (!error)
            return true;
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError(shown, FileError::Kind::System, error);
    }
    return false;
}

// The file written without a name and named when whole (Linux). False where the system or
// the file system cannot, with nothing written; throws FileError.
bool replaceThroughUnnamed(const fs::path &shown, const fs::path &target, std::string_view bytes)
{
    const int fd = os::createUnnamed(folderOf(target));
    if (fd < 0)
        return false;
    os::copyPermissions(target, fd);
    // The data reaches the disk before the name does: after a power cut the name holds the
    // old file or the whole new one, never an empty one.
    if (!os::writeAll(fd, bytes) || !os::sync(fd)) {
        const std::error_code error = lastError();
        os::close(fd);   // an unnamed file goes with its last descriptor
        throw FileError(shown, FileError::Kind::System, error);
    }
    bool named = false;
    try {
        named = nameWritten(shown, target, fd);
    } catch (...) {
        os::close(fd);
        throw;
    }
    // The data is on the disk already: nothing that close could report is lost.
    os::close(fd);
    return named;
}

// A new file beside `target` under a temporary name. Gives its descriptor and name.
int createTemporary(const fs::path &shown, const fs::path &target, fs::path &temporary)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = temporaryName(target, entropy);
        const int fd = os::open(temporary, os::OpenMode::CreateNew);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    throw FileError(shown, FileError::Kind::System, lastError());
}

// Where no file can be made without a name: a temporary name from the start, which a
// process killed while it writes leaves behind.
void replaceThroughTemporary(const fs::path &shown, const fs::path &target, std::string_view bytes)
{
    fs::path temporary;
    const int fd = createTemporary(shown, target, temporary);
    const auto fail = [&](std::error_code error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError(shown, FileError::Kind::System, error);
    };
    os::copyPermissions(target, fd);
    const bool written = os::writeAll(fd, bytes) && os::sync(fd);
    const std::error_code writeError = lastError();
    const bool closed = os::close(fd);
    if (!written)
        fail(writeError);
    if (!closed)
        fail(lastError());
    if (const std::error_code error = os::replace(temporary, target))
        fail(error);
}

void replaceRegular(const fs::path &shown, const fs::path &target, std::string_view bytes)
{
    if (!replaceThroughUnnamed(shown, target, bytes))
        replaceThroughTemporary(shown, target, bytes);
    os::syncFolder(folderOf(target));
}

void writeStraight(const fs::path &shown, const fs::path &target, std::string_view bytes, FifoOpen fifo)
{
    const int fd = os::open(target, os::OpenMode::WriteExisting, fifo == FifoOpen::WaitForReader);
    if (fd < 0)
        throw FileError(shown, FileError::Kind::System, lastError());
    const bool written = os::writeAll(fd, bytes);
    const std::error_code writeError = lastError();
    const bool closed = os::close(fd);
    if (!written)
        throw FileError(shown, FileError::Kind::System, writeError);
    if (!closed)
        throw FileError(shown, FileError::Kind::System, lastError());
}

} // namespace

void writeFileAtomically(const fs::path &path, std::string_view bytes, FifoOpen fifo)
{
    const fs::path target = finalTarget(path);
    const TargetKind kind = kindOf(target);
    refuseNonFiles(path, kind);
    if (kind == TargetKind::Stream)
        writeStraight(path, target, bytes, fifo);
    else
        replaceRegular(path, target, bytes);
}

void checkWritable(const fs::path &path)
{
    const fs::path target = finalTarget(path);
    const TargetKind kind = kindOf(target);
    refuseNonFiles(path, kind);
    if (kind == TargetKind::Stream) {
        if (!os::writable(target))
            throw FileError(path, FileError::Kind::System, lastError());
        return;
    }
    // A new file or a replaced one: either way a new name goes into the folder.
    checkFolderWritable(path, target);
}

} // namespace files
