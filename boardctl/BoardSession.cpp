#include "BoardSession.h"

#include "ExitStatus.h"

namespace boardctl {

BoardSession::BoardSession(Console &console_)
    : m_port(m_diagnostics), console(console_), line(m_port), framed(line), exchanger(console_)
{
}

bool BoardSession::open(const std::string &portName, const LineSettings &settings)
{
    if (const std::optional<std::string> whyNot = openPort(m_port, portName, settings, m_diagnostics)) {
        console.message(*whyNot);
        return false;
    }
    reportDiagnostics();
    return true;
}

void BoardSession::reportDiagnostics()
{
    const std::string text = m_diagnostics.str();
    m_diagnostics.str("");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            console.message(text.substr(start, end - start));
        start = end + 1;
    }
}

int BoardSession::repeat(const RunOptions &run, const std::string &what, const Exchange &exchange)
{
    using Clock = Exchanger::Clock;
    const auto every = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.everySeconds));
    int status = kExitOk;
    for (int number = 1; run.count == 0 || number <= run.count; ++number) {
        const Clock::time_point start = Clock::now();
        line.resetCounts();
        const record::Reply reply = exchange(number);
        reportDiagnostics();
        if (!reply.complete()) {
            const char *verdict = reply.received < reply.expected ? ": reply short: " : ": reply too long: ";
            console.message(what + " " + std::to_string(number) + verdict + framing::describe(reply));
            status = kExitShortReply;
        }
        if (!portOpen()) {
            console.message("the port closed; nothing more is sent");
            return kExitShortReply;
        }
        if (number != run.count)
            exchanger.waitUntil(start + every);
    }
    return status;
}

} // namespace boardctl
