// A board opened on a port, for the programs without a window (boardctl, the Python
// library, the network bridge): every board runs through its descriptor here, so that a
// capture or a poll is the same exchange whichever program asks for it.
//
//   auto tarnel = device::Device::open("tarnel", "/dev/ttyUSB0");
//   record::Record r = tarnel->capture(board::defaultSettings(*tarnel->scope()));
//   auto varo = device::Device::open("varo", "COM1");
//   board::IoReading reading = varo->read(0b101);
//
// The exchanges keep requests and replies in step from one to the next (framing/). A
// Device is used by one thread at a time; interrupt() is the one call another thread may
// make.
#pragma once

#include "board/IoBoard.h"
#include "board/ScopeBoard.h"
#include "device/PortError.h"
#include "framing/FramedLine.h"
#include "record/Record.h"
#include "serial/CountingLine.h"
#include "serial/SerialPort.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace device {

class Device {
public:
    // Opens `port` (COMn, a device path, rfc2217://HOST:PORT or tcp://HOST:PORT) for the
    // board of that name in the registry, with its line settings. `timeoutMs` is the read
    // time-out; without it a scope waits the recording time of each capture's timebase plus
    // a margin (board::defaultTimeoutMs), an I/O board its panel's time-out. Throws
    // PortError, and std::invalid_argument for a name that is no board.
    static std::unique_ptr<Device> open(std::string_view board, const std::string &port,
                                        std::optional<int> timeoutMs = std::nullopt);

    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    // The board's descriptor: a scope's, or an I/O board's; the other is nullptr.
    const board::ScopeBoard *scope() const { return m_scope; }
    const board::IoBoard *io() const { return m_io; }
    std::string_view boardName() const;
    // The port as given, and the device it opened.
    const std::string &port() const { return m_portName; }
    const std::string &device() const { return m_device; }
    // False once the serial layer closed the port after its device went away; the next
    // exchange tries to open the same device again.
    bool isOpen() const { return m_port.isOpen(); }

    // A scope: one capture as the board's window makes it, stamped with its start. Throws
    // std::logic_error on an I/O board.
    record::Record capture(const board::ScopeSettings &settings);
    // An I/O board: one poll, the digital outputs written first when given.
    board::IoReading read(std::optional<int> digitalOutputs = std::nullopt);
    void writeDigital(int value);
    void writeAnalog(board::AnalogOutput output, int value);

    // From any thread: ends the exchange under way at once -- its remaining reads find no
    // byte, so its result says the reply was short -- and does nothing when none is under
    // way. The next exchange first waits for a quiet line, as after any short reply.
    void interrupt();
    // Whether the last exchange was ended by interrupt().
    bool interrupted() const { return m_interrupted; }

    // The reads of the exchange under way (or the last one): made, and those that gave a
    // byte. Safe to read from another thread.
    int readsMade() const { return m_line.readsMade(); }
    int bytesReceived() const { return m_line.bytesReceived(); }
    // What the serial layer reported since the last call (a device that went away, one
    // that came back), a line each; empty when nothing.
    std::string takeDiagnostics();
    // What was wrong with a reply that did not come whole, in the words of the programs
    // without a window: "no reply from the board on /dev/ttyUSB0", "reply short: 2051 of
    // 4101 bytes" or "reply too long: 4101 of 4101 bytes, more followed".
    std::string replyProblem(const record::Reply &reply) const;

private:
    Device(const board::ScopeBoard *scope, const board::IoBoard *io, std::optional<int> timeoutMs);
    void openPort(const std::string &port);
    // Runs one exchange so that interrupt() can end it.
    template <typename Exchange>
    auto exchange(Exchange run);
    void setTimeout(int timeoutMs);
    // A scope interrupted while it recorded still sends the rest of its reply when it is
    // done: that many bytes, by a deadline. Before the next exchange they are waited for
    // and dropped, so that the next capture's reply is the board's answer to it.
    void noteUnansweredReply(int expectedBytes, std::chrono::steady_clock::time_point started);
    void dropUnansweredReply();

    // First, so that they exist before the line that uses them.
    std::ostringstream m_diagnostics;
    SerialPort m_port;
    CountingLine m_line;
    framing::FramedLine m_framed;
    const board::ScopeBoard *m_scope;
    const board::IoBoard *m_io;
    std::optional<int> m_timeoutMs;
    std::string m_portName;
    std::string m_device;
    int m_timeoutSetMs = SerialPort::kDefaultTimeoutMs;
    int m_unansweredBytes = 0;
    std::chrono::steady_clock::time_point m_unansweredBy;

    std::mutex m_exchangeMutex;   // guards the two below against interrupt()
    bool m_exchanging = false;
    std::atomic<bool> m_interrupted{false};
};

} // namespace device
