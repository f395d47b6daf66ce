// What both kinds of board worker share: the thread, the wait for the next period that a
// command or stop() cuts short, opening the port (again after it failed), and the
// board's availability, published and logged when it changes.
#pragma once

#include "bridge/BoardWorker.h"
#include "device/Device.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace bridge {

class WorkerThread : public BoardWorker {
public:
    WorkerThread(const BoardConfig &board, BoardOutput &output, Log &log);
    ~WorkerThread() override;

    void start() override;
    void stop() override;

protected:
    using Clock = std::chrono::steady_clock;

    // The worker's loop; returns once stopping() holds.
    virtual void run() = 0;

    // Waits until `until`, a wake() or stop(); true while the worker goes on.
    bool waitUntil(Clock::time_point until);
    void wake();
    bool stopping();
    // The board's device, opened now if it is not open yet; nullptr (and the board
    // offline) when it does not open.
    device::Device *line();
    // The board answered whole (true) or not; `why` says how it did not, for the log.
    void answered(bool whole, const std::string &why = {});
    bool online() const { return m_online == true; }

    const BoardConfig &m_board;
    BoardOutput &m_output;
    Log &m_log;
    std::mutex m_mutex;

private:
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
    std::unique_ptr<device::Device> m_device;
    std::optional<bool> m_online;        // nothing until the first answer or failure
    std::string m_lastOpenFailure;
};

} // namespace bridge
