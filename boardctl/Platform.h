// The few things boardctl needs from the operating system, behind one small interface so
// that another system needs one more implementation file and nothing else:
// the interrupt flag, whether standard error is a terminal, binary standard output, and
// pointing a COM port name at a device path. PlatformPosix.cpp implements it for POSIX
// systems, PlatformWindows.cpp for Windows.
#pragma once

#include <string>

namespace boardctl::platform {

// Makes Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) set the interrupt flag instead of
// ending the program, so that the program can end in an orderly way.
void installInterruptHandlers();
// Whether an interrupt has come since installInterruptHandlers().
bool interrupted();

bool standardErrorIsTerminal();

// Makes standard output pass every byte unchanged, line ends included, so that a record
// written there is the record file itself (Windows would write CR LF for each line end).
void makeStandardOutputBinary();

} // namespace boardctl::platform
