/*
 * Turns the kind of a file error into words: the system's own reason is passed on, the other two
 * kinds get fixed sentences, one quoting the expected header.
 */
#include "pendra/core/FileProblemText.h"

#include "pendra/core/ReadingsCsv.h"

namespace pendra {

std::string fileProblemText(const files::FileError &error)
{
    switch (error.kind()) {
    case files::FileError::Kind::System:
        return error.reason();
    case files::FileError::Kind::NotAFile:
        return "not a file, FIFO or character device";
    case files::FileError::Kind::OtherLog:
        return "it holds other data than this log (its first line is not \"" + std::string(kReadingsHeader) + "\")";
    }
    return {};
}

} // namespace pendra
