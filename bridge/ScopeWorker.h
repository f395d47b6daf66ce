// A scope board's worker: a capture every every_s seconds and whenever {"capture":true}
// comes; each whole one publishes its state and its record file, one not whole publishes
// nothing and the board is offline until one is.
#pragma once

#include "board/ScopeSettings.h"
#include "bridge/WorkerThread.h"

namespace bridge {

class ScopeWorker : public WorkerThread {
public:
    ScopeWorker(const BoardConfig &board, BoardOutput &output, Log &log);
    ~ScopeWorker() override;
    std::optional<std::string> command(std::string_view payload) override;

private:
    void run() override;
    void capture(device::Device &line);

    bool m_captureDue = false;     // guarded by m_mutex
    std::string m_published;       // the latest state, for the heartbeat
    Clock::time_point m_publishedAt;
};

} // namespace bridge
