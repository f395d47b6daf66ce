#include "boardctl/Exchanger.h"

#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace boardctl {

Exchanger::Exchanger(Console &console) : m_console(console) {}

Exchanger::~Exchanger()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobPosted.notify_one();
    m_worker.join();
}

void Exchanger::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobPosted.wait(lock, [this] { return m_stopping || m_job; });
        if (!m_job)
            return;
        const std::function<void()> &exchange = *m_job;
        lock.unlock();
        std::exception_ptr error;
        try {
            exchange();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_job = nullptr;
        m_error = error;
        m_finished.set();
    }
}

void Exchanger::run(const std::function<void()> &exchange, const std::function<void()> &progress,
                    const std::function<void()> &alongside)
{
    if (platform::interrupted()) {
        if (alongside)
            alongside();
        endInterrupted();
    }
    m_finished.reset();
    {
        std::lock_guard lock(m_mutex);
        m_job = &exchange;
        m_error = nullptr;
    }
    if (!m_worker.joinable())
        m_worker = std::thread(&Exchanger::work, this);
    else
        m_jobPosted.notify_one();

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
    const WakeEvent *wakers[] = {&m_finished, &platform::interruptEvent()};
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
    std::exception_ptr error;
    {
        std::lock_guard lock(m_mutex);
        error = m_error;
    }
    if (alongsideError)
        std::rethrow_exception(alongsideError);
    if (error)
        std::rethrow_exception(error);
}

void Exchanger::waitUntil(Clock::time_point until)
{
    checkInterrupt();
    platform::interruptEvent().waitUntil(until);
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
