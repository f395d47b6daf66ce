/*
 * Opens a port by one of two routes and words the failure if it stays shut. isComName chooses the
 * route; openPort then prefers the failure the line recorded and falls back to its diagnostics,
 * flattened by oneLine.
 */
#include "device/Port.h"

#include "device/PortFailure.h"
#include "serial/ModeString.h"
#include "serial/SerialPort.h"
#include "text/Quoted.h"

namespace device {
namespace {

bool isComName(const std::string &port)
{
    return port.find_first_of(",:") == std::string::npos
           && parseModeString(port + ",9600,N,8,1").has_value();
}

} // namespace

std::optional<std::string> openPort(SerialPort &line, const std::string &port, std::string_view modeTail,
                                    std::ostringstream &diagnostics)
{
    // modeTail must be one that parseLineSettings accepts, since its result is dereferenced
    // untested.
    const bool opened = isComName(port)
                            ? line.OPENCOM(port + std::string(modeTail)) != 0
                            // A device path or a network address, with the board's line settings.
                            : line.openDevice(port, *parseLineSettings(modeTail)) != 0;
    if (opened)
        return std::nullopt;
    std::string reason = oneLine(diagnostics.str());
    // Emptied on either kind of failure, so that this text cannot turn up in the next message.
    diagnostics.str("");
    if (line.lastOpenFailure().kind != OpenFailure::Kind::None)
        return portFailureMessage(port, line.lastOpenFailure());
    if (reason.empty())
        reason = "the serial layer gave no reason";
    return "port " + text::printable(port, text::kWhole) + " did not open: " + text::printable(reason, text::kWhole);
}

std::string oneLine(const std::string &text)
{
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Empty lines are dropped: "a\n\nb\n" gives "a; b".
        if (end > start) {
            if (!joined.empty())
                joined += "; ";
            joined.append(text, start, end - start);
        }
        start = end + 1;
    }
    return joined;
}

} // namespace device
