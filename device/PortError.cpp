/*
 * Keeps the whole message as what() and cuts it line by line into device, reason and advice,
 * relying on the order portFailureMessage writes them in.
 */
#include "device/PortError.h"

#include <string_view>
#include <utility>

namespace device {

PortError::PortError(std::string port_, const std::string &message)
    : std::runtime_error(message), port(std::move(port_))
{
    constexpr std::string_view kDevice = "Device: ";
    constexpr std::string_view kReason = "Reason: ";
    std::size_t start = 0;
    bool afterReason = false;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        const std::string_view line = std::string_view(message).substr(start, end - start);
        // Tested before the prefixes, so that everything after the reason counts as advice, even a
        // line that itself begins with "Device: ". Line ends are put back between the lines, none
        // after the last.
        if (afterReason)
            advice += (advice.empty() ? "" : "\n") + std::string(line);
        else if (line.starts_with(kDevice))
            device = line.substr(kDevice.size());
        else if (line.starts_with(kReason)) {
            reason = line.substr(kReason.size());
            afterReason = true;
        }
        start = end + 1;
    }
    // A failure the serial layer gave no kind for is one line: "port X did not open: why".
    if (reason.empty())
        if (const std::size_t colon = message.find(": "); colon != std::string::npos)
            reason = message.substr(colon + 2);
}

} // namespace device
