/*
 * Builds the caption from a PanelState: the fixed name, then at most one trouble, then the log
 * file.
 */
#include "pendra/core/PanelCaption.h"

#include "pendra/core/Panel.h"

namespace pendra {
namespace {

constexpr const char *kSeparator = " \u2013 ";

// What is wrong with the board, or empty.
std::string boardTrouble(const PanelState &state)
{
    // The order ranks the troubles: a lost device hides a closed port, and the last reply counts
    // only while a port is open.
    if (!state.lostDevice.empty())
        return "Connection to board lost \u2013 waiting for " + state.lostDevice;
    if (!state.portOpen)
        return "No port open";
    switch (state.reply) {
    case ReplyState::Missing:
        return "No reply from board on " + state.device;
    case ReplyState::TooLong:
        return "Reply too long from board on " + state.device;
    case ReplyState::NotYet:
    case ReplyState::Full:
        break;
    }
    return {};
}

} // namespace

ReplyState replyState(const PollReadings &readings)
{
    if (readings.full())
        return ReplyState::Full;
    // Extra bytes outrank missing answers: 7 answers with a byte after them are TooLong.
    return readings.moreFollowed ? ReplyState::TooLong : ReplyState::Missing;
}

std::string panelCaption(const PanelState &state)
{
    std::string caption = kPanelCaption;
    const std::string trouble = boardTrouble(state);
    if (!trouble.empty())
        caption += kSeparator + trouble;
    // The parentheses make a std::string first; two bare character pointers cannot be added.
    if (!state.logFile.empty())
        caption += kSeparator + ("Logging to " + state.logFile);
    return caption;
}

} // namespace pendra
