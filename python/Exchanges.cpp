#include "python/Exchanges.h"

#include <pybind11/pybind11.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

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

// Python's signal wakeup descriptor, taken for a wait of the main thread where the
// program has none of its own.
namespace PythonSignals {

bool onMainThread()
{
    static const unsigned long mainThread =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    return PyThread_get_thread_ident() == mainThread;
}

class Wakeup {
public:
    // Called with the interpreter lock held, in the main thread.
    Wakeup()
    {
        static const Pipe pipe;
        if (pipe.readEnd < 0)
            return;
        py::object setWakeupFd = py::module_::import("signal").attr("set_wakeup_fd");
        const int theirs = setWakeupFd(pipe.writeEnd).cast<int>();
        if (theirs != -1) {
            setWakeupFd(theirs);
            return;
        }
        m_setWakeupFd = std::move(setWakeupFd);
        m_readEnd = pipe.readEnd;
    }
    ~Wakeup()
    {
        if (!m_setWakeupFd)
            return;
        // The exception a handler raised stays set for the caller.
        const py::error_scope raised;
        try {
            m_setWakeupFd(-1);
        } catch (const py::error_already_set &) {
        }
    }

    // The end to poll, or -1 when the program keeps its own.
    int descriptor() const { return m_readEnd; }
    // Reads what the signals wrote.
    void drain() const
    {
        char bytes[64];
        while (m_readEnd >= 0 && ::read(m_readEnd, bytes, sizeof bytes) > 0) {
        }
    }

private:
    // Non-blocking, as Python asks of a wakeup descriptor; kept for the process's life.
    struct Pipe {
        int readEnd = -1, writeEnd = -1;
        Pipe()
        {
            int ends[2];
            if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
                readEnd = ends[0];
                writeEnd = ends[1];
            }
        }
    };
    py::object m_setWakeupFd;   // set while our descriptor is Python's
    int m_readEnd = -1;
};

} // namespace PythonSignals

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
    const sigset_t blocked = signalsOfOthers();
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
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
        m_ended.set();
    }
}

bool Exchanges::awaitEnd()
{
    if (!PythonSignals::onMainThread()) {
        py::gil_scoped_release unlocked;
        m_ended.waitUntil(WakeEvent::Clock::time_point::max());
        return true;
    }
    const PythonSignals::Wakeup wakeup;
    pollfd watched[] = {{m_ended.handle(), POLLIN, 0}, {wakeup.descriptor(), POLLIN, 0}};
    const int timeoutMs = wakeup.descriptor() < 0 ? int(kSignalCheck.count()) : -1;
    while (!m_ended.isSet()) {
        {
            py::gil_scoped_release unlocked;
            ::poll(watched, wakeup.descriptor() < 0 ? 1 : 2, timeoutMs);
            wakeup.drain();
        }
        if (!m_ended.isSet() && PyErr_CheckSignals() != 0)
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
    m_ended.reset();
    {
        std::lock_guard lock(m_mutex);
        m_job = &exchange;
        m_error = nullptr;
        // Started with the first exchange and kept: a thread for each would cost a fast
        // capture a few per cent.
        if (!m_thread.joinable())
            m_thread = std::thread(&Exchanges::work, this);
    }
    m_posted.notify_one();
    if (!awaitEnd()) {
        m_interrupt();
        {
            py::gil_scoped_release unlocked;
            m_ended.waitUntil(WakeEvent::Clock::time_point::max());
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
