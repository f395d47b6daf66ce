/*
 * Runs a board's loop on a thread of its own and lets other threads cut its waits short or end it.
 * start() launches the derived run(), which has waitUntil() for its pauses, line() for the port
 * and answered() for the outcome. m_mutex guards the stop and wake flags and the moment m_device
 * is set, so stop() either interrupts the open device or leaves m_stopping for line() to find.
 */
#include "bridge/WorkerThread.h"

namespace bridge {

WorkerThread::WorkerThread(const BoardConfig &board, BoardOutput &output, Log &log)
    : m_board(board), m_output(output), m_log(log)
{
}

WorkerThread::~WorkerThread()
{
    // A second stop() does no harm, since a joined thread is no longer joinable. A derived class
    // must have stopped before this point, because its run() uses members that are gone by now.
    stop();
}

void WorkerThread::start()
{
    m_thread = std::thread([this] { run(); });
}

void WorkerThread::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // The one call allowed from another thread: the exchange under way ends promptly.
        if (m_device)
            m_device->interrupt();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool WorkerThread::waitUntil(Clock::time_point until)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_until(lock, until, [this] { return m_stopping || m_woken; });
    // Clearing the flag uses the wake up: several wake() calls before a wait end that one wait,
    // not the next ones too.
    m_woken = false;
    return !m_stopping;
}

void WorkerThread::wake()
{
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

bool WorkerThread::stopping()
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

device::Device *WorkerThread::line()
{
    if (m_device)
        return m_device.get();
    std::string failure;
    std::unique_ptr<device::Device> opened;
    try {
        opened = device::Device::open(m_board.kind, m_board.port, m_board.timeoutMs);
    } catch (const device::PortError &error) {
        failure = "port " + m_board.port + " did not open: " + error.reason;
    } catch (const std::exception &error) {
        failure = "port " + m_board.port + " did not open: " + error.what();
    }
    if (!opened) {
        if (failure != m_lastOpenFailure)
            m_log.line(m_board.name + ": " + failure + "; trying again");
        m_lastOpenFailure = failure;
        if (m_online != false)
            m_output.availability(m_board.name, false);
        m_online = false;
        return nullptr;
    }
    m_lastOpenFailure.clear();
    const std::lock_guard lock(m_mutex);
    m_device = std::move(opened);
    // stop() may have come while the port was opening and found no device to interrupt.
    if (m_stopping)
        m_device->interrupt();
    return m_device.get();
}

void WorkerThread::answered(bool whole, const std::string &why)
{
    if (m_online == whole)
        return;
    const std::string device = m_device ? m_device->device() : m_board.port;
    m_log.line(m_board.name + (whole ? ": the board on " + device + " answers" : ": " + why));
    m_online = whole;
    m_output.availability(m_board.name, whole);
}

} // namespace bridge
