// The two scopes' timebases as the command line names them: the caption as the window
// shows it ("25us/Teil", "75ms/T.") or its short form ("25us", "75ms"); and the default
// read time-out that follows from how long the board records at each.
#pragma once

#include "Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace boardctl {

// "25us" for "25us/Teil": the caption up to its '/'.
std::string_view shortForm(std::string_view caption);
// The index in the board's timebase table of the timebase named by its caption or short form.
std::optional<int> findTimebase(record::Board board, std::string_view name);
// "25us, 50us, ..., 75ms": the short forms, for messages.
std::string timebaseList(record::Board board);

// The board's recording time at the timebase (a whole record of samples), rounded up to
// whole milliseconds, plus a margin for the trigger and the line: long enough for a
// working board, and a silent board costs one time-out per capture.
int defaultTimeoutMs(record::Board board, int timebase);

} // namespace boardctl
