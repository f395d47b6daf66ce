// Python's signal wakeup descriptor, which the interpreter writes a byte to whenever a
// signal comes, to whichever thread: borrowed for a wait of the main thread, so that a
// signal ends its sleep at once (the main thread alone runs Python's signal handlers).
#pragma once

#include <pybind11/pybind11.h>

namespace boardhost {

// Whether this is Python's main thread.
bool onMainThread();

// Makes our descriptor Python's for its life, unless the program has set one of its own
// (an event loop), which is left as it is. Made and ended with the interpreter lock held,
// in the main thread.
class SignalWakeup {
public:
    SignalWakeup();
    ~SignalWakeup();
    SignalWakeup(const SignalWakeup &) = delete;
    SignalWakeup &operator=(const SignalWakeup &) = delete;

    // The descriptor to poll, readable once a signal came; -1 when the program keeps its own.
    int descriptor() const { return m_readEnd; }
    // Reads what the signals wrote.
    void drain() const;

private:
    pybind11::object m_setWakeupFd;   // while our descriptor is Python's
    int m_readEnd = -1;
};

} // namespace boardhost
