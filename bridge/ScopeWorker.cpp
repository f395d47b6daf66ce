/*
 * Turns requests and elapsed time into captures. command() runs on the caller's thread and leaves
 * only a flag under m_mutex, then wakes the loop in run(), which takes the flag, works out whether
 * a capture is due and calls capture(). The state published last and its time are touched by run()
 * and capture() alone, so they need no lock.
 */
#include "bridge/ScopeWorker.h"

#include "bridge/ScopePayload.h"
#include "bridge/VaroPayload.h"
#include "record/RecordFile.h"

namespace bridge {
namespace {

// How often a scope whose port does not open, or that captures only on command, looks
// at its port and its heartbeat.
constexpr std::chrono::seconds kIdleTick{1};

} // namespace

ScopeWorker::ScopeWorker(const BoardConfig &board, BoardOutput &output, Log &log) : WorkerThread(board, output, log)
{
}

ScopeWorker::~ScopeWorker()
{
    // Called here and not left to the base: run() uses members of this class, which are gone once
    // a base destructor runs.
    stop();
}

std::optional<std::string> ScopeWorker::command(std::string_view payload)
{
    if (std::optional<std::string> problem = scopeCommandProblem(payload))
        return problem;
    {
        // A flag and not a count: several commands before the loop takes it give one capture.
        const std::lock_guard lock(m_mutex);
        m_captureDue = true;
    }
    wake();
    return std::nullopt;
}

void ScopeWorker::run()
{
    const bool periodic = m_board.everyS > 0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_board.everyS));
    Clock::time_point next = Clock::now();
    while (!stopping()) {
        const auto now = Clock::now();
        bool due = false;
        {
            const std::lock_guard lock(m_mutex);
            // Taken and cleared in one step under the lock, so a command that comes during a
            // capture sets it anew and gets its own.
            due = std::exchange(m_captureDue, false);
        }
        if (periodic && now >= next) {
            due = true;
            // Missed periods are not made up one by one: with a period of 10 s, next at 0 and now
            // at 25, next becomes 25, which gives one capture on the following pass, and then 35
            // or so.
            next = std::max(next + period, now);
        }
        device::Device *device = line();
        if (device && due)
            capture(*device);
        else if (due) {
            // Not open: the command waits for the port, the period goes on.
            const std::lock_guard lock(m_mutex);
            m_captureDue = m_captureDue || !periodic;
        }
        if (!m_published.empty() && Clock::now() - m_publishedAt >= std::chrono::seconds(m_board.heartbeatS)) {
            m_output.state(m_board.name, m_published);
            m_publishedAt = Clock::now();
        }
        // The tick caps the wait so the port and the heartbeat are looked at; a period due sooner
        // shortens it.
        Clock::time_point until = Clock::now() + kIdleTick;
        if (periodic && device)
            until = std::min(until, next);
        waitUntil(until);
    }
}

void ScopeWorker::capture(device::Device &line)
{
    const record::Record record = line.capture(m_board.settings);
    // Cut short by stop(): says nothing of the board.
    if (line.interrupted())
        return;
    const bool whole = record.reply.complete();
    answered(whole, "no whole reply from the board on " + line.device() + " (" + std::to_string(record.reply.received)
                        + " of " + std::to_string(record.reply.expected) + " bytes)");
    if (!whole)
        return;
    m_published = scopeStateJson(record);
    m_publishedAt = Clock::now();
    m_output.state(m_board.name, m_published);
    m_output.record(m_board.name, record::formatRecord(record));
}

} // namespace bridge
