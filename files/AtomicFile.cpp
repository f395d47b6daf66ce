#include "AtomicFile.h"

#include "FileError.h"
#include "FileSystem.h"
#include "Target.h"

#include <cerrno>
#include <cstdio>
#include <random>

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 10;

// A new file beside `target` under a hidden name no other writer picks:
// ".rec.csv.1a2b3c4d.tmp". Gives its descriptor and name.
int createTemporary(const fs::path &shown, const fs::path &target, fs::path &temporary)
{
    std::random_device entropy;
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(entropy()));
        fs::path name(".");
        name += target.filename();
        name += suffix;
        temporary = folder / name;
        const int fd = os::open(temporary, os::OpenMode::CreateNew);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    throw FileError(shown, FileError::Kind::System, lastError());
}

void replaceRegular(const fs::path &shown, const fs::path &target, std::string_view bytes)
{
    fs::path temporary;
    const int fd = createTemporary(shown, target, temporary);
    const auto fail = [&](std::error_code error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError(shown, FileError::Kind::System, error);
    };
    os::copyPermissions(target, fd);
    // The data reaches the disk before the name does: after a power cut the name holds the
    // old file or the whole new one, never an empty one.
    const bool written = os::writeAll(fd, bytes) && os::sync(fd);
    const std::error_code writeError = lastError();
    const bool closed = os::close(fd);
    if (!written)
        fail(writeError);
    if (!closed)
        fail(lastError());
    if (const std::error_code error = os::replace(temporary, target))
        fail(error);
    os::syncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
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
