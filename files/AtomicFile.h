// Whole files written so that they are complete or not there: the record files, the
// pictures and boardctl's outputs all go through writeFileAtomically.
//
//   a regular file, or none   a new file beside it is written, flushed to the disk, put
//                             in its place, and the folder flushed: a crash or a power
//                             cut leaves the old file or the new one, never a part; the
//                             old file's permission bits are kept. On Linux the new file
//                             has no name until it is whole (O_TMPFILE), so a killed
//                             writer leaves nothing; a missing target is linked in one
//                             step, an existing one renamed over from a hidden name made
//                             just before. Elsewhere, and on file systems without unnamed
//                             files, it is written under that hidden name from the start.
//   a symbolic link           the same at the file the link ends at; the link stays
//   a FIFO, a char device     written straight into (no temporary file, no rename), so
//                             that /dev/null stays a device and a FIFO's reader gets it
//   a directory, a block      refused (FileError), nothing written
//   device, a socket
#pragma once

#include <filesystem>
#include <string_view>

namespace files {

enum class FifoOpen {
    WaitForReader,        // as a shell's redirection does: a command line's choice
    FailWithoutReader,    // ENXIO at once: a window must not hang on a FIFO no one reads
};

// Throws FileError naming `path` as given; a temporary file is removed on failure.
void writeFileAtomically(const std::filesystem::path &path, std::string_view bytes,
                         FifoOpen fifo = FifoOpen::WaitForReader);

// Whether writeFileAtomically(path) could write there, without writing anything: throws
// the FileError it would most likely fail with (a missing folder, a folder that may not be
// written, a directory), so that a program can refuse its output before it starts work.
void checkWritable(const std::filesystem::path &path);

} // namespace files
