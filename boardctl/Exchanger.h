// Runs the exchanges with a board so that Ctrl-C and SIGTERM end the program promptly,
// even while a read waits out a time-out of seconds.
//
// The serial layer's reads block for up to the read time-out, and a capture is thousands
// of them. So each exchange runs on a worker thread while the main thread waits for it,
// looking at the interrupt flag every few milliseconds and refreshing the progress line.
// On an interrupt the main thread does not wait for the worker: it ends the process with
// status 130 at once, without destructors, so that nothing the blocked worker still uses
// is torn down under it. Files are written only by the main thread between exchanges, a
// record whole by rename and a log row by row, so none is ever half-written when an
// interrupt ends the program.
#pragma once

#include <chrono>
#include <functional>

namespace boardctl {

class Console;

class Exchanger {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPollInterval{20};

    explicit Exchanger(Console &console) : m_console(console) {}

    // Runs one exchange on a worker thread and returns when it has finished, calling
    // progress on this thread every poll interval meanwhile. Does not return when an
    // interrupt comes first.
    void run(const std::function<void()> &exchange, const std::function<void()> &progress = {});
    // Waits until `until`; does not return when an interrupt comes first.
    void waitUntil(Clock::time_point until);
    // Ends the program with 130 when an interrupt has come.
    void checkInterrupt();

private:
    [[noreturn]] void endInterrupted();

    Console &m_console;
};

} // namespace boardctl
