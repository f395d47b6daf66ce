/*
 * Opens a board's port and runs paced exchanges with it, turning failures into console messages
 * and an exit status. open must have succeeded before the other methods are called, since they use
 * the stored device without a check. In each round repeat first passes on the device's
 * diagnostics, then judges the reply, then looks whether the port is still open.
 */
#include "boardctl/BoardSession.h"

#include "boardctl/ExitStatus.h"
#include "text/Quoted.h"

#include <algorithm>

namespace boardctl {

BoardSession::BoardSession(Console &console_) : console(console_), exchanger(console_)
{
}

bool BoardSession::open(const std::string &portName, std::string_view board, std::optional<int> timeoutMs)
{
    try {
        m_device = device::Device::open(board, portName, timeoutMs);
    } catch (const device::PortError &error) {
        console.message(error.what());
        return false;
    }
    reportDiagnostics();
    return true;
}

std::string BoardSession::replyProblem(const record::Reply &reply) const
{
    return m_device->replyProblem(reply);
}

void BoardSession::reportDiagnostics()
{
    const std::string text = m_device->takeDiagnostics();
    std::size_t start = 0;
    // Empty lines give no warning: "a\n\nb" is reported as "a" and "b". A last line without a line
    // feed still counts, and start then passes the end of the text.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            console.warning(text::printable(std::string_view(text).substr(start, end - start), text::kWhole));
        start = end + 1;
    }
}

int BoardSession::repeat(const RunOptions &run, const std::string &what, const Exchange &exchange)
{
    using Clock = Exchanger::Clock;
    const auto seconds = [](double value) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
    };
    const Clock::duration every = seconds(run.everySeconds);
    const Clock::time_point first = Clock::now();
    // Once set to kExitShortReply it stays so, even when later replies are complete.
    int status = kExitOk;
    for (int number = 1; run.count == 0 || number <= run.count; ++number) {
        const Clock::time_point start = Clock::now();
        const record::Reply reply = exchange(number);
        reportDiagnostics();
        if (!reply.complete()) {
            console.warning(what + " " + std::to_string(number) + ": " + replyProblem(reply));
            status = kExitShortReply;
        }
        if (!portOpen()) {
            console.message("the port closed; nothing more is sent");
            return kExitShortReply;
        }
        // Leaves before the pause, so no wait follows the last exchange. With a count of 0 this
        // never holds, as numbers start at 1.
        if (number == run.count)
            break;
        // The next exchange starts `every` after this one's start, or now when that has
        // passed, unless that lies beyond the run's duration.
        const Clock::time_point next = std::max(start + every, Clock::now());
        // With 5 s between starts and a duration of 12 s, quick exchanges start at 0, 5 and 10 s;
        // 15 s lies beyond, so the run ends without waiting.
        if (run.durationSeconds && next > first + seconds(*run.durationSeconds))
            break;
        exchanger.waitUntil(next);
    }
    return status;
}

} // namespace boardctl
