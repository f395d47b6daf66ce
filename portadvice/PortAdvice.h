// What to tell the user when a serial port does not open: the device, the system's reason
// in the program's language and the one thing to do about it, plus the serial ports this
// machine has (portlist/), for a device that is missing. The windows put it beneath their
// fixed message; a command-line tool prints it on standard error.
#pragma once

#include "serial/OpenFailure.h"

#include <string>
#include <vector>

namespace portadvice {

enum class Language { German, English };

// The devices of this machine's serial ports, the only ones advice names.
std::vector<std::string> machinePorts();
// Whether the advice for a failure of this kind lists them: for a device that is missing
// or no serial port.
bool listsDevices(OpenFailure::Kind kind);

// The lines that explain `failure`, without a trailing newline; empty for kind None.
// `ports` is listed for a device that is missing.
std::string portAdvice(const OpenFailure &failure, Language language, const std::vector<std::string> &ports);
// As above, listing machinePorts() when the device is missing.
std::string portAdvice(const OpenFailure &failure, Language language);

// A message box's text for a COM port: `fixedText`, then, after a blank line each, the
// advice for every failure that says something; when a device was missing, `ports` once
// and how to point a COM port at one of them. `fixedText` alone when no failure says
// anything.
std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language, const std::vector<std::string> &ports);
// As above, with machinePorts().
std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language);

} // namespace portadvice
