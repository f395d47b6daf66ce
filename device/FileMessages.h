// The English words of the programs without a window (boardctl, the Python library, the
// bridge) for what the record reader and the file writers report, as one line:
//
//   "rec.csv: line 17: '300' is not a sample (0 to 255)"
//   "cannot read rec.csv: No such file or directory"
//   "cannot write /data/rec.csv: Not a directory"
//
// Quoted text from a file is escaped and cut after 60 characters, so that a file's
// control characters never reach the terminal; the system's reasons stay its own.
#pragma once

#include "files/FileError.h"
#include "record/RecordError.h"

#include <filesystem>
#include <string>

namespace device {

// A path as the messages name it: as given, control characters escaped, never cut; "-"
// is "standard input".
std::string pathText(const std::filesystem::path &path);
// "line 17: '300' is not a sample (0 to 255)", or the file's problem without a line.
std::string recordProblemText(const record::RecordError &error);
// The file and its problem: "rec.csv: line 17: ..." or "cannot read rec.csv: reason".
std::string recordErrorText(const record::RecordError &error);
// "cannot write PATH: reason"; an error without a path is about standard output.
std::string fileErrorText(const files::FileError &error);

} // namespace device
