/*
 * Words a failed port opening through portadvice, either with the caller's list of ports or
 * without one, and closes up the blank lines.
 */
#include "PortFailure.h"

#include "PortAdvice.h"

namespace boardctl {
namespace {

// The box's blank lines between its parts do not belong in a terminal's message.
std::string withoutBlankLines(std::string text)
{
    // The search restarts at the same position, not behind it, because a run of three newlines
    // still holds a pair there after one is erased; it ends as one newline.
    for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace

std::string portFailureMessage(const std::string &port, const OpenFailure &failure,
                               const std::vector<std::string> &ports)
{
    return withoutBlankLines(portadvice::portFailureText("port " + port + " did not open", {failure},
                                                         portadvice::Language::English, ports));
}

std::string portFailureMessage(const std::string &port, const OpenFailure &failure)
{
    return withoutBlankLines(
        portadvice::portFailureText("port " + port + " did not open", {failure}, portadvice::Language::English));
}

} // namespace boardctl
