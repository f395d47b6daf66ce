// The panel's caption: "VARO Interface", and beside it what the user must know about the
// board (a port that went away, no port open, or a poll whose reply did not come whole)
// and the file the panel logs to.
#pragma once

#include <string>

namespace pendra {

struct PollReadings;

inline constexpr const char *kPanelCaption = "VARO Interface";

enum class ReplyState {
    NotYet,    // no poll has been shown since the start or the last port change
    Full,
    Missing,   // no answer at all, or some missing
    TooLong,   // bytes came beyond the last answer
};

ReplyState replyState(const PollReadings &readings);

struct PanelState {
    bool portOpen = false;
    std::string device;        // behind the selected port
    std::string lostDevice;    // a port that went away and is waited for; else empty
    ReplyState reply = ReplyState::NotYet;
    std::string logFile;       // the file the polls are logged to; empty when none
};

// "VARO Interface", or e.g. "VARO Interface – No reply from board on /dev/ttyS0 –
// Logging to /home/me/varo.csv".
std::string panelCaption(const PanelState &state);

} // namespace pendra
