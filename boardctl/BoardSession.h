// What every command that talks to a board holds: the serial port with the stream it
// reports problems on, the counting line over it, and the exchanger that runs the
// exchanges interruptibly.
#pragma once

#include "Console.h"
#include "CountingLine.h"
#include "Exchanger.h"
#include "Port.h"
#include "SerialPort.h"

#include <sstream>
#include <string>

namespace boardctl {

class BoardSession {
    // First, so that they exist before the line that uses them.
    std::ostringstream m_diagnostics;
    SerialPort m_port;

public:
    explicit BoardSession(Console &console);

    // Opens the port; on failure tells why on the console and returns false.
    bool open(const std::string &portName, const LineSettings &settings);
    // Passes on what the serial layer reported since the last call, one message per line.
    void reportDiagnostics();
    // False once the serial layer closed the port after the device went away.
    bool portOpen() const { return m_port.isOpen(); }

    Console &console;
    CountingLine line;
    Exchanger exchanger;
};

} // namespace boardctl
