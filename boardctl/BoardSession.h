// What every command that talks to a board holds: the board opened on its port (device/),
// the console it reports on, and the exchanger that runs the exchanges interruptibly.
#pragma once

#include "boardctl/Console.h"
#include "boardctl/Exchanger.h"
#include "boardctl/Options.h"
#include "device/Device.h"

#include <functional>
#include <memory>
#include <string>

namespace boardctl {

class BoardSession {
public:
    explicit BoardSession(Console &console);

    // Opens the port for the board of that name; on failure tells why on the console and
    // returns false.
    bool open(const std::string &portName, std::string_view board, std::optional<int> timeoutMs);
    // Passes on what the serial layer reported since the last call, one warning per line,
    // control characters escaped.
    void reportDiagnostics();
    // What was wrong with a reply that was not complete: "no reply from the board on
    // /dev/ttyUSB0", "reply short: 2051 of 4101 bytes" or "reply too long: 4101 of 4101
    // bytes, more followed".
    std::string replyProblem(const record::Reply &reply) const;
    // False once the serial layer closed the port after the device went away.
    bool portOpen() const { return m_device->isOpen(); }

    // One exchange of a run and what it did with the output: given its number from 1, it
    // gives the reply it got.
    using Exchange = std::function<record::Reply(int number)>;
    // Runs the exchange run.count times (0: until interrupted), each starting no sooner than
    // run.everySeconds after the start of the one before and none later than
    // run.durationSeconds after the first. Says which replies were not complete ("capture
    // 2: " and their problem), and stops when the port has closed. Gives kExitOk, or
    // kExitShortReply after any reply not complete.
    int repeat(const RunOptions &run, const std::string &what, const Exchange &exchange);

    // The board on its port, once opened.
    device::Device &board() { return *m_device; }

    Console &console;
    Exchanger exchanger;

private:
    std::unique_ptr<device::Device> m_device;
};

} // namespace boardctl
