// The VARO board's worker: a poll every poll_ms (the digital outputs written first once
// a command set them), the state published when a value changed or the heartbeat is
// due, analog outputs written as soon as a command sets them and again when the board
// comes back. A poll not answered whole publishes no values: the board is offline.
#pragma once

#include "bridge/VaroPayload.h"
#include "bridge/WorkerThread.h"

#include <array>

namespace bridge {

class VaroWorker : public WorkerThread {
public:
    VaroWorker(const BoardConfig &board, BoardOutput &output, Log &log);
    ~VaroWorker() override;
    std::optional<std::string> command(std::string_view payload) override;

private:
    void run() override;
    void poll(device::Device &line);
    void writeAnalogOutputs(device::Device &line, bool all);

    // Guarded by m_mutex: the outputs commanded, and the analog ones not written yet.
    VaroOutputs m_outputs;
    std::array<bool, 2> m_aoutDue{};

    std::optional<VaroState> m_published;
    Clock::time_point m_publishedAt;
};

} // namespace bridge
