#include "python/SignalWakeup.h"

#include <fcntl.h>
#include <unistd.h>

namespace py = pybind11;

namespace boardhost {
namespace {

// Non-blocking, as Python asks of a wakeup descriptor; made once and kept for the
// process's life.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;

    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
};

} // namespace

bool onMainThread()
{
    static const unsigned long mainThread =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    return PyThread_get_thread_ident() == mainThread;
}

SignalWakeup::SignalWakeup()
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

SignalWakeup::~SignalWakeup()
{
    if (!m_setWakeupFd)
        return;
    // The exception a signal handler raised stays set for the caller.
    const py::error_scope raised;
    try {
        m_setWakeupFd(-1);
    } catch (const py::error_already_set &) {
    }
}

void SignalWakeup::drain() const
{
    char bytes[64];
    while (m_readEnd >= 0 && ::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
}

} // namespace boardhost
