#include "boardctl/Exchanger.h"

#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace boardctl {

Exchanger::Exchanger(Console &console) : m_console(console) {}

void Exchanger::run(const std::function<void()> &exchange, const std::function<void()> &progress,
                    const std::function<void()> &alongside)
{
    if (platform::interrupted()) {
        if (alongside)
            alongside();
        endInterrupted();
    }
    m_worker.post(exchange);

    std::exception_ptr alongsideError;
    if (alongside) {
        try {
            alongside();
        } catch (...) {
            alongsideError = std::current_exception();
        }
    }

    // Without a progress line to keep fresh, nothing but the end or an interrupt wakes us.
    const bool refreshing = progress && m_console.showsProgress();
    const WakeEvent *wakers[] = {&m_worker.ended(), &platform::interruptEvent()};
    for (;;) {
        const Clock::time_point until = refreshing ? Clock::now() + kProgressInterval
                                                   : Clock::time_point::max();
        const int woken = WakeEvent::waitForAny(wakers, until);
        if (platform::interrupted())
            endInterrupted();
        if (woken == 0)
            break;
        if (refreshing)
            progress();
    }
    if (alongsideError)
        std::rethrow_exception(alongsideError);
    m_worker.rethrowError();
}

void Exchanger::waitUntil(Clock::time_point until)
{
    checkInterrupt();
    platform::interruptEvent().waitUntil(until);
    // The wait ends at the time or on an interrupt; this tells them apart.
    checkInterrupt();
}

void Exchanger::checkInterrupt()
{
    if (platform::interrupted())
        endInterrupted();
}

void Exchanger::endInterrupted()
{
    m_console.endProgress();
    m_console.message("interrupted");
    std::cout.flush();
    std::fflush(nullptr);
    // _Exit: no destructors and no exit handlers, while the worker may still block in a
    // read on the port. The system closes the port and releases its lock.
    std::_Exit(kExitInterrupted);
}

} // namespace boardctl
