#include "python/Exchanges.h"

#include "python/SignalWakeup.h"

#include <pybind11/pybind11.h>

#include <poll.h>
#include <pthread.h>

#include <csignal>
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

// Every signal but those of a fault, which belong to the thread that made it.
sigset_t signalsOfOthers()
{
    sigset_t signals;
    sigfillset(&signals);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&signals, fault);
    return signals;
}
} // namespace

// The exchange thread blocks the signals, which go to Python's threads.
Exchanges::Exchanges(std::function<void()> interrupt)
    : m_interrupt(std::move(interrupt)), m_thread([] {
          const sigset_t blocked = signalsOfOthers();
          pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
      })
{
}

bool Exchanges::awaitEnd()
{
    if (!onMainThread()) {
        py::gil_scoped_release unlocked;
        m_thread.ended().waitUntil(WakeEvent::Clock::time_point::max());
        return true;
    }
    const SignalWakeup wakeup;
    pollfd watched[] = {{m_thread.ended().handle(), POLLIN, 0}, {wakeup.descriptor(), POLLIN, 0}};
    const int timeoutMs = wakeup.descriptor() < 0 ? int(kSignalCheck.count()) : -1;
    while (!m_thread.ended().isSet()) {
        {
            py::gil_scoped_release unlocked;
            ::poll(watched, wakeup.descriptor() < 0 ? 1 : 2, timeoutMs);
            wakeup.drain();
        }
        if (!m_thread.ended().isSet() && PyErr_CheckSignals() != 0)
            return false;
    }
    return true;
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
    m_thread.post(exchange);
    if (!awaitEnd()) {
        m_interrupt();
        {
            py::gil_scoped_release unlocked;
            m_thread.ended().waitUntil(WakeEvent::Clock::time_point::max());
        }
        throw py::error_already_set();
    }
    m_thread.rethrowError();
}

void Exchanges::finish(const std::function<void()> &last)
{
    // While it is under way, the exchange cannot end and its device go before the interrupt.
    m_thread.ifUnderWay(m_interrupt);
    const std::unique_lock turn = takeTurn();
    last();
}

} // namespace boardhost
