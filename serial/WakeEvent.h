// An event that ends a waiting thread's sleep the moment another thread raises it: an
// eventfd on Linux (a pipe on other POSIX systems), a manual-reset event on Windows. Waits
// on it cost no wake-ups until something happens, unlike a flag looked at every few
// milliseconds, and a port backend can watch it together with its device.
//
// One owner orders set() and reset(): the two must not race each other. set() may also be
// called from a POSIX signal handler.
#pragma once

#include <atomic>
#include <chrono>
#include <span>

#ifdef _WIN32
using WakeEventHandle = void *;   // HANDLE
#else
using WakeEventHandle = int;      // a descriptor, readable while the event is set
#endif

class WakeEvent {
public:
    using Clock = std::chrono::steady_clock;

    // Made unset. Throws std::system_error when the system has no descriptor or handle left.
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent &) = delete;
    WakeEvent &operator=(const WakeEvent &) = delete;

    void set();
    void reset();
    bool isSet() const { return m_set.load(std::memory_order_acquire); }

    // Sleeps until the event is set or `until` has come; true when it is set.
    bool waitUntil(Clock::time_point until) const;
    // Sleeps until one of `events` is set or `until` has come (Clock::time_point::max():
    // no limit). Gives the index of a set one, or -1.
    static int waitForAny(std::span<const WakeEvent *const> events, Clock::time_point until);

    // What a backend's own wait watches beside its device.
    WakeEventHandle handle() const { return m_handle; }

private:
    std::atomic<bool> m_set{false};
    WakeEventHandle m_handle;
#ifndef _WIN32
    int m_writeEnd;   // the same as m_handle for an eventfd
#endif
};
