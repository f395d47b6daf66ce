// Opening a board's port by the name a program without a window is given: "COM1" and
// "COM2" (any COMn) as the windows open them, anything else as a device path or a network
// address, with the board's line settings (the tail of its mode string: the scopes'
// ",38400,N,8,1", the VARO board's ":19200,N,8,1").
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

class SerialPort;

namespace device {

// Opens the port; on failure gives what to tell the user: the device, the reason and the
// advice (PortFailure.h), or, when the serial layer gave no kind of failure, one line with
// what it wrote to its diagnostics stream.
std::optional<std::string> openPort(SerialPort &line, const std::string &port, std::string_view modeTail,
                                    std::ostringstream &diagnostics);

// The diagnostics text as one line: its lines joined with "; ", no line end.
std::string oneLine(const std::string &text);

} // namespace device
