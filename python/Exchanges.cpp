#include "python/Exchanges.h"

#include <pybind11/pybind11.h>

#include <utility>

namespace py = pybind11;

namespace boardhost {
namespace {

// Waits without the interpreter lock until `ready` (which waits up to the time it is
// given) says so, running Python's signal handlers every kSignalCheck. False when one
// raised: its exception is then set.
template <typename Ready>
bool waitLettingSignalsRun(Ready ready)
{
    for (;;) {
        bool done = false;
        {
            py::gil_scoped_release unlocked;
            done = ready(Exchanges::kSignalCheck);
        }
        if (done)
            return true;
        if (PyErr_CheckSignals() != 0)
            return false;
    }
}

} // namespace

Exchanges::Exchanges(std::function<void()> interrupt) : m_interrupt(std::move(interrupt)) {}

Exchanges::~Exchanges()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_posted.notify_one();
    m_thread.join();
}

void Exchanges::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_posted.wait(lock, [this] { return m_stopping || m_job; });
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
        m_error = error;
        m_job = nullptr;
        m_ended.notify_all();
    }
}

bool Exchanges::endedWithin(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, wait, [this] { return m_job == nullptr; });
}

std::unique_lock<std::timed_mutex> Exchanges::takeTurn()
{
    std::unique_lock turn(m_turn, std::defer_lock);
    if (!waitLettingSignalsRun([&](std::chrono::milliseconds wait) { return turn.try_lock_for(wait); }))
        throw py::error_already_set();
    return turn;
}

void Exchanges::run(const std::function<void()> &exchange)
{
    const std::unique_lock turn = takeTurn();
    {
        std::lock_guard lock(m_mutex);
        m_job = &exchange;
        m_error = nullptr;
        // Started with the first exchange and kept, as a capture's worth of reads costs
        // more than a thread, but not by so much that a thread per capture is free.
        if (!m_thread.joinable())
            m_thread = std::thread(&Exchanges::work, this);
    }
    m_posted.notify_one();
    if (!waitLettingSignalsRun([this](std::chrono::milliseconds wait) { return endedWithin(wait); })) {
        m_interrupt();
        {
            py::gil_scoped_release unlocked;
            std::unique_lock lock(m_mutex);
            m_ended.wait(lock, [this] { return m_job == nullptr; });
        }
        throw py::error_already_set();
    }
    std::exception_ptr error;
    {
        std::lock_guard lock(m_mutex);
        error = std::exchange(m_error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

void Exchanges::finish(const std::function<void()> &last)
{
    {
        // Under the lock, the exchange cannot end and its device go before the interrupt.
        std::lock_guard lock(m_mutex);
        if (m_job)
            m_interrupt();
    }
    const std::unique_lock turn = takeTurn();
    last();
}

} // namespace boardhost
