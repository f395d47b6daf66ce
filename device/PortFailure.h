// What a program without a window says when a port does not open: the port as given,
// then the device, the reason and the one piece of advice the windows give, in English.
//
//   port COM1 did not open
//   Device: /dev/ttyS1
//   Reason: no such device (No such file or directory)
//   Serial devices on this machine: /dev/ttyUSB0
//   COMn is the device named in the environment variable SERIAL_COMn, e.g. SERIAL_COM1=/dev/ttyUSB0
#pragma once

#include "serial/OpenFailure.h"

#include <string>
#include <vector>

namespace device {

// The lines, without a trailing newline; `ports` are the machine's serial ports.
std::string portFailureMessage(const std::string &port, const OpenFailure &failure,
                               const std::vector<std::string> &ports);
// As above, with this machine's serial ports.
std::string portFailureMessage(const std::string &port, const OpenFailure &failure);

} // namespace device
