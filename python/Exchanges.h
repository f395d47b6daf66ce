// How a device's exchanges run for Python: one at a time, on a thread of their own, while
// the Python thread that asked waits without the interpreter lock, so that other Python
// threads run meanwhile.
//
// Python runs signal handlers in its main thread only. Waiting there, the thread sleeps
// in poll() on the exchange's end and on Python's signal wakeup descriptor, which the
// interpreter writes to when any thread takes a signal: a signal ends the sleep at once,
// and Python runs its handler. (Where the program has a wakeup descriptor of its own, the
// thread looks every kSignalCheck instead.) When a handler raises (Ctrl+C's
// KeyboardInterrupt), the exchange is interrupted, its end awaited, and the exception
// passed on. Another Python thread only sleeps until the end, having no handlers to run.
// The exchange thread blocks the signals, which go to Python's threads. A second Python
// thread that asks meanwhile waits its turn, looking for signals every kSignalCheck.
//
// Sleeping without timed wake-ups matters: on a virtual machine each costs some 20 us of
// processor time, and a capture at the line's rate waits a second or more.
#pragma once

#include "device/ExchangeThread.h"

#include <chrono>
#include <functional>
#include <mutex>

namespace boardhost {

class Exchanges {
public:
    static constexpr std::chrono::milliseconds kSignalCheck{50};

    // `interrupt` ends the exchange under way promptly; it is called from a thread other
    // than the exchange's.
    explicit Exchanges(std::function<void()> interrupt);
    Exchanges(const Exchanges &) = delete;
    Exchanges &operator=(const Exchanges &) = delete;

    // Runs `exchange` on the exchange thread in this Python thread's turn and returns when
    // it has ended, passing on its exception. Called with the interpreter lock held.
    // Throws pybind11::error_already_set when a signal handler raised, after the exchange
    // ended.
    void run(const std::function<void()> &exchange);

    // Runs `last` in this thread's turn, once no exchange runs; an exchange of another
    // thread under way is interrupted first. Called with the interpreter lock held, which
    // `last` keeps, so that what it changes is seen whole by the other Python threads.
    void finish(const std::function<void()> &last);

private:
    // Waits for the exchange's end, running Python's signal handlers in the main thread;
    // false when one raised.
    bool awaitEnd();
    // Takes this thread's turn, letting signal handlers run while it waits.
    std::unique_lock<std::timed_mutex> takeTurn();

    std::function<void()> m_interrupt;
    std::timed_mutex m_turn;   // held by the Python thread whose exchange runs
    // Last, so that it ends, idle, before what its exchanges use.
    device::ExchangeThread m_thread;
};

} // namespace boardhost
