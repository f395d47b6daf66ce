// Opening a board's port by the name given to --port: "COM1" and "COM2" (any COMn) as the
// windows open them, anything else as a device path.
#pragma once

#include "Record.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

class SerialPort;

namespace boardctl {

// The line settings of a board, as the tail of its mode string: the scopes'
// ",38400,N,8,1" and the VARO panel's ":19200,N,8,1".
struct LineSettings {
    std::string_view modeTail;
};
// A scope's, from its descriptor.
LineSettings scopeLine(record::Board board);
extern const LineSettings kVaroLine;

// Opens the port; on failure gives what to tell the user: the device, the reason and the
// advice (PortFailure.h), or, when the serial layer gave no kind of failure, one line with
// what it wrote to its diagnostics stream.
std::optional<std::string> openPort(SerialPort &line, const std::string &port,
                                    const LineSettings &settings, std::ostringstream &diagnostics);

// The diagnostics text as one line: its lines joined with "; ", no line end.
std::string oneLine(const std::string &text);

} // namespace boardctl
