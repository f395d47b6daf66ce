// The few things boardctl needs from the operating system, behind one small interface so
// that another system needs one more implementation file and nothing else: the interrupt
// flag, whether standard error or output is a terminal, binary standard streams, closing
// standard output and telling whether standard input is a given file. PlatformPosix.cpp
// implements it for POSIX systems, PlatformWindows.cpp for Windows.
#pragma once

#include "serial/WakeEvent.h"

#include <filesystem>
#include <string>

namespace boardctl::platform {

// Makes Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) set the interrupt flag instead of
// ending the program, so that the program can end in an orderly way.
void installInterruptHandlers();
// Whether an interrupt has come since installInterruptHandlers().
bool interrupted();
// Set when an interrupt comes, so that a wait can sleep until then.
const WakeEvent &interruptEvent();

bool standardErrorIsTerminal();
bool standardOutputIsTerminal();

// Makes standard input and output pass every byte unchanged, line ends included, so that a
// record written there is the record file itself and one read there is read as a file is
// (Windows would turn each line end into CR LF and back).
void makeStandardStreamsBinary();

// Closes the descriptor of standard output, once its stream has been flushed; gives 0, or
// the error (errno) of the close, which is where a file system may report a write it could
// not do after all.
int closeStandardOutputDescriptor();

// Whether standard input is the file at `path` (the same file, not just the same name).
bool standardInputIs(const std::filesystem::path &path);

} // namespace boardctl::platform
