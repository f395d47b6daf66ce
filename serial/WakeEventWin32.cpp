// WakeEvent on Windows: a manual-reset event object.
#include "serial/WakeEvent.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <system_error>
#include <vector>

// The atomic flag answers isSet() and picks the index waitForAny() gives; the event object ends
// the sleep. set() stores the flag before it signals, so a thread woken by it finds the flag true,
// and the object stays signalled for every waiter until reset().
WakeEvent::WakeEvent() : m_handle(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    if (!m_handle)
        throw std::system_error(int(::GetLastError()), std::system_category(), "CreateEvent");
}

WakeEvent::~WakeEvent()
{
    ::CloseHandle(m_handle);
}

void WakeEvent::set()
{
    m_set.store(true, std::memory_order_release);
    ::SetEvent(m_handle);
}

void WakeEvent::reset()
{
    m_set.store(false, std::memory_order_release);
    ::ResetEvent(m_handle);
}

bool WakeEvent::waitUntil(Clock::time_point until) const
{
    const WakeEvent *self[] = {this};
    return waitForAny(self, until) == 0;
}

int WakeEvent::waitForAny(std::span<const WakeEvent *const> events, Clock::time_point until)
{
    std::vector<HANDLE> handles;
    for (const WakeEvent *event : events)
        handles.push_back(event->m_handle);
    for (;;) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]->isSet())
                return int(i);
        DWORD waitMs = INFINITE;
        if (until != Clock::time_point::max()) {
            // Rounded up, so that 0.3 ms left waits 1 ms instead of ending early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return -1;
            // Kept below INFINITE, which would never time out; the loop waits again for any rest.
            waitMs = DWORD(std::min<std::chrono::milliseconds::rep>(left.count(), INFINITE - 1));
        }
        // Which handle ended the wait is not looked at: the next round reads the flags, lowest
        // index first, then the time left.
        if (::WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, waitMs)
            == WAIT_FAILED)
            return -1;
    }
}
