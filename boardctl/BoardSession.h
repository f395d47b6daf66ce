// What every command that talks to a board holds: the serial port with the stream it
// reports problems on, the counting line over it with the framed conversation, and the
// exchanger that runs the exchanges interruptibly.
#pragma once

#include "Console.h"
#include "CountingLine.h"
#include "Exchanger.h"
#include "FramedLine.h"
#include "Port.h"
#include "Options.h"
#include "Record.h"
#include "SerialPort.h"

#include <functional>
#include <sstream>
#include <string>

namespace boardctl {

class BoardSession {
    // First, so that they exist before the line that uses them.
    std::ostringstream m_diagnostics;
    SerialPort m_port;
    std::string m_device;   // the device of the port opened

public:
    explicit BoardSession(Console &console);

    // Opens the port; on failure tells why on the console and returns false.
    bool open(const std::string &portName, const LineSettings &settings);
    // Passes on what the serial layer reported since the last call, one warning per line,
    // control characters escaped.
    void reportDiagnostics();
    // What was wrong with a reply that was not complete: "no reply from the board on
    // /dev/ttyUSB0", "reply short: 2051 of 4101 bytes" or "reply too long: 4101 of 4101
    // bytes, more followed".
    std::string replyProblem(const record::Reply &reply) const;
    // False once the serial layer closed the port after the device went away.
    bool portOpen() const { return m_port.isOpen(); }

    // One exchange of a run and what it did with the output: given its number from 1, it
    // gives the reply it got.
    using Exchange = std::function<record::Reply(int number)>;
    // Runs the exchange run.count times (0: until interrupted), each starting no sooner than
    // run.everySeconds after the start of the one before and none later than
    // run.durationSeconds after the first, with the line's counts reset before each. Says
    // which replies were not complete ("capture 2: " and their problem), and stops when the
    // port has closed. Gives kExitOk, or kExitShortReply after any reply not complete.
    int repeat(const RunOptions &run, const std::string &what, const Exchange &exchange);

    Console &console;
    CountingLine line;
    // The conversation with the board over the counting line, kept in step from one
    // exchange to the next.
    framing::FramedLine framed;
    Exchanger exchanger;
};

} // namespace boardctl
