#include "device/PortFailure.h"

#include "portadvice/PortAdvice.h"
#include "text/Quoted.h"

namespace device {
namespace {

// The box's blank lines between its parts do not belong in a terminal's message.
std::string withoutBlankLines(std::string text)
{
    for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at))
        text.erase(at, 1);
    return text;
}

std::string printable(const std::string &text)
{
    return text::printable(text, text::kWhole);
}

} // namespace

std::string portFailureMessage(const std::string &port, const OpenFailure &failure,
                               const std::vector<std::string> &ports)
{
    // The port as given, the device and the ports' names come from the command line, the
    // environment and the system's device names: their control characters are escaped.
    OpenFailure shown = failure;
    shown.device = printable(failure.device);
    shown.reason = printable(failure.reason);
    std::vector<std::string> shownPorts;
    for (const std::string &name : ports)
        shownPorts.push_back(printable(name));
    return withoutBlankLines(portadvice::portFailureText("port " + printable(port) + " did not open", {shown},
                                                         portadvice::Language::English, shownPorts));
}

std::string portFailureMessage(const std::string &port, const OpenFailure &failure)
{
    // The machine's ports are looked for only when the advice names them.
    return portFailureMessage(port, failure,
                              portadvice::listsDevices(failure.kind) ? portadvice::machinePorts()
                                                                     : std::vector<std::string>{});
}

} // namespace device
