// What to tell the user when a serial port does not open: the device, the system's reason
// in the program's language and the one thing to do about it, plus the serial devices
// this machine has, for a device that is missing. The windows put it beneath their fixed
// message; a command-line tool prints it on standard error.
#pragma once

#include "OpenFailure.h"

#include <string>
#include <vector>

namespace portadvice {

enum class Language { German, English };

// The serial devices under `devFolder` that a user can pick, USB adapters first, each
// kind by number: every ttyUSB* and ttyACM* node (they exist only while their adapter is
// plugged in), and the ttyS* nodes that answer to termios (most have no port behind them).
// None on Windows, whose advice lists no devices.
std::vector<std::string> serialDevices(const std::string &devFolder = "/dev");

// The lines that explain `failure`, without a trailing newline; empty for kind None.
// `existing` is listed for a device that is missing.
std::string portAdvice(const OpenFailure &failure, Language language,
                       const std::vector<std::string> &existing);
// As above, listing this machine's serial devices when the device is missing.
std::string portAdvice(const OpenFailure &failure, Language language);

// A message box's text for a COM port: `fixedText`, then, after a blank line each, the
// advice for every failure that says something; when a device was missing, the machine's
// serial devices once and how to point a COM port at one. `fixedText` alone when no
// failure says anything.
std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language);

} // namespace portadvice
