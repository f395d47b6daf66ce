// WakeEvent on POSIX systems: an eventfd on Linux, a non-blocking pipe elsewhere. The
// descriptor is readable while the event is set; reset() reads it empty again.
#include "serial/WakeEvent.h"

#include "serial/PollUntil.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/eventfd.h>
#endif

// The atomic flag decides whether an event counts as set; the descriptor is there to wake
// sleepers. set() stores the flag before it writes, so a thread woken by that write finds the flag
// already true. waitUntil() is waitForAny() with a single event, which looks at the flags, sleeps
// in pollUntil() and looks again.
WakeEvent::WakeEvent()
{
#ifdef __linux__
    m_handle = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_writeEnd = m_handle;
    if (m_handle < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
#else
    int ends[2];
    if (::pipe(ends) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    for (const int end : ends) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    m_handle = ends[0];
    m_writeEnd = ends[1];
#endif
}

WakeEvent::~WakeEvent()
{
    // An eventfd serves as both ends and must be closed only once.
    if (m_writeEnd != m_handle)
        ::close(m_writeEnd);
    ::close(m_handle);
}

void WakeEvent::set()
{
    // Only async-signal-safe calls: a signal handler may raise the event.
    m_set.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    // A write refused by a full pipe or counter loses nothing: the descriptor is readable already.
    [[maybe_unused]] const auto written = ::write(m_writeEnd, &one, sizeof one);
}

void WakeEvent::reset()
{
    m_set.store(false, std::memory_order_release);
    std::uint64_t drained[8];
    // Ends when the non-blocking read finds nothing. Twenty set() calls leave 160 bytes in a pipe:
    // reads of 64, 64 and 32, then a failure.
    while (::read(m_handle, drained, sizeof drained) > 0) {
    }
}

bool WakeEvent::waitUntil(Clock::time_point until) const
{
    const WakeEvent *self[] = {this};
    return waitForAny(self, until) == 0;
}

int WakeEvent::waitForAny(std::span<const WakeEvent *const> events, Clock::time_point until)
{
    std::vector<pollfd> fds;
    for (const WakeEvent *event : events)
        fds.push_back({event->m_handle, POLLIN, 0});
    for (;;) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]->isSet())
                return int(i);
        if (pollUntil(fds.data(), fds.size(), until) <= 0)
            break;
    }
    // An event raised just as the time ran out still counts.
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]->isSet())
            return int(i);
    return -1;
}
