// Runs the exchanges with a board so that Ctrl-C and SIGTERM end the program promptly,
// even while a read waits out a time-out of seconds.
//
// The serial layer's reads block for up to the read time-out, and a capture is thousands
// of them. So the exchanges of a run go to one worker thread, started with the first and
// kept for the run, while the main thread sleeps until the exchange ends or an interrupt
// comes, both of which wake it through an event; only while a progress line is shown does
// it also wake to refresh it, at most ten times a second. On an interrupt the main thread
// does not wait for the worker: it ends the process with status 130 at once, without
// destructors, so that nothing the blocked worker still uses is torn down under it. Files
// are written only by the main thread between exchanges, a record whole by rename and a
// log row by row, so none is ever half-written when an interrupt ends the program.
#pragma once

#include "device/ExchangeThread.h"

#include <chrono>
#include <functional>

namespace boardctl {

class Console;

class Exchanger {
public:
    using Clock = std::chrono::steady_clock;
    // The progress line is refreshed no more often than this.
    static constexpr std::chrono::milliseconds kProgressInterval{100};

    explicit Exchanger(Console &console);
    Exchanger(const Exchanger &) = delete;
    Exchanger &operator=(const Exchanger &) = delete;

    // Runs one exchange on the worker thread and returns when it has finished, rethrowing
    // its exception; calls progress on this thread every progress interval meanwhile, while
    // the console shows progress. Does not return when an interrupt comes first.
    //
    // `alongside` runs on this thread while the exchange runs (the output of the exchange
    // before, so that writing it costs a back-to-back run no time on the line). It runs
    // even when an interrupt has come; if it throws, the exception is passed on once the
    // exchange has ended.
    void run(const std::function<void()> &exchange, const std::function<void()> &progress = {},
             const std::function<void()> &alongside = {});
    // Waits until `until`; does not return when an interrupt comes first.
    void waitUntil(Clock::time_point until);
    // Ends the program with 130 when an interrupt has come.
    void checkInterrupt();

private:
    [[noreturn]] void endInterrupted();

    Console &m_console;
    device::ExchangeThread m_worker;
};

} // namespace boardctl
