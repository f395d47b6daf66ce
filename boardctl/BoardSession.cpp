#include "BoardSession.h"

namespace boardctl {

BoardSession::BoardSession(Console &console_)
    : m_port(m_diagnostics), console(console_), line(m_port), exchanger(console_)
{
}

bool BoardSession::open(const std::string &portName, const LineSettings &settings)
{
    if (const std::optional<std::string> whyNot = openPort(line, portName, settings, m_diagnostics)) {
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

} // namespace boardctl
