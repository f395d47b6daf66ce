/*
 * Holds the outputs asked for and brings them to the board while polling its inputs. command()
 * merges a request into m_outputs under m_mutex on the caller's thread; run() sends the digital
 * outputs with each poll and the analog ones when marked in m_aoutDue. poll() then publishes the
 * state if it changed or the heartbeat is due. What was published last belongs to the worker's
 * thread and needs no lock.
 */
#include "bridge/VaroWorker.h"

namespace bridge {

VaroWorker::VaroWorker(const BoardConfig &board, BoardOutput &output, Log &log) : WorkerThread(board, output, log) {}

VaroWorker::~VaroWorker()
{
    // Ends the loop while the members that run() uses still exist.
    stop();
}

std::optional<std::string> VaroWorker::command(std::string_view payload)
{
    auto parsed = parseVaroCommand(payload);
    if (const auto *problem = std::get_if<std::string>(&parsed))
        return *problem;
    const VaroCommand &command = std::get<VaroCommand>(parsed);
    {
        const std::lock_guard lock(m_mutex);
        // Merged under the lock, so commands build on each other before any poll: from none,
        // dout_0 and then dout_3 give 1 and then 9.
        m_outputs.dout = command.doutAfter(m_outputs.dout);
        if (command.aoutA) {
            m_outputs.aoutA = command.aoutA;
            m_aoutDue[0] = true;
        }
        if (command.aoutB) {
            m_outputs.aoutB = command.aoutB;
            m_aoutDue[1] = true;
        }
    }
    // Analog outputs go at once; the digital ones with the next poll.
    if (command.aoutA || command.aoutB)
        wake();
    return std::nullopt;
}

void VaroWorker::run()
{
    const auto period = std::chrono::milliseconds(m_board.pollMs);
    Clock::time_point next = Clock::now();
    while (!stopping()) {
        if (Clock::now() >= next) {
            // A poll that overran its period starts the next one at once, never a burst.
            next = std::max(next + period, Clock::now());
            if (device::Device *device = line())
                poll(*device);
        } else if (device::Device *device = online() ? line() : nullptr) {
            // Woken before the poll was due. While the board is offline this is passed over and
            // the marks stay for later.
            writeAnalogOutputs(*device, false);
        }
        waitUntil(next);
    }
}

void VaroWorker::writeAnalogOutputs(device::Device &line, bool all)
{
    VaroOutputs outputs;
    std::array<bool, 2> due{};
    {
        // Copied so that the slow writes happen without the lock and command() need not wait for
        // them. The marks are cleared before writing: a command that comes meanwhile marks its
        // output again.
        const std::lock_guard lock(m_mutex);
        outputs = m_outputs;
        due = m_aoutDue;
        m_aoutDue = {};
    }
    // An output that was never set is left alone, even when all are asked for.
    if (outputs.aoutA && (all || due[0]))
        line.writeAnalog(board::AnalogOutput::A, *outputs.aoutA);
    if (outputs.aoutB && (all || due[1]))
        line.writeAnalog(board::AnalogOutput::B, *outputs.aoutB);
}

void VaroWorker::poll(device::Device &line)
{
    // Read before answered() is told how this poll went, to notice a return from offline.
    const bool wasOnline = online();
    VaroOutputs outputs;
    {
        const std::lock_guard lock(m_mutex);
        outputs = m_outputs;
    }
    const record::Timestamp time = record::now();
    const board::IoReading reading = line.read(outputs.dout);
    if (line.interrupted())
        return;
    answered(reading.complete, "no whole reply from the board on " + line.device());
    if (!reading.complete)
        return;
    // Back after a gap: the board may have lost its analog outputs with its power.
    writeAnalogOutputs(line, !wasOnline);
    {
        const std::lock_guard lock(m_mutex);
        // The analog values are read again, as a command may have changed them during the read and
        // they were written just now. dout stays as this poll sent it; a newer one reaches the
        // board with the next.
        outputs.aoutA = m_outputs.aoutA;
        outputs.aoutB = m_outputs.aoutB;
    }
    VaroState state{time, reading.words, reading.volts, reading.digitalInputs, outputs};
    const auto now = Clock::now();
    // The first reading is published at once, an unchanged one only after heartbeatS seconds.
    if (m_published && state.sameValues(*m_published)
        && now - m_publishedAt < std::chrono::seconds(m_board.heartbeatS))
        return;
    m_output.state(m_board.name, varoStateJson(state));
    m_published = state;
    m_publishedAt = now;
}

} // namespace bridge
