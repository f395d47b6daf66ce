// A scope capture's options by name, as the command line, the Python library and the
// network bridge take them, one set of rules for every scope board:
//
//   timebase   the caption as the window shows it ("25us/Teil", "75ms/T.") or its short
//              form ("25us", "75ms")
//   source     a | b | ext
//   edge       rising | falling
//   channels   1 | 2            (boards whose channels are a setting)
//   level      0..255           (boards with a trigger level)
//
// An option is refused with the reason in words a person reads after the option's name:
// "'7us' is not a timebase of tarnel (25us, 50us, ...)".
#pragma once

#include "board/ScopeBoard.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

// What a capture names none of: the first timebase, channel A, rising, every channel,
// the window's start level.
ScopeSettings defaultSettings(const ScopeBoard &board);

// The options the board takes, in the order above.
std::vector<std::string_view> optionNames(const ScopeBoard &board);
bool hasOption(const ScopeBoard &board, std::string_view name);

// Sets the option's value in `settings`; gives what is wrong with the value, or nothing.
// An option the board does not take is refused too ("borvis has no option 'channels'").
std::optional<std::string> applyOption(const ScopeBoard &board, std::string_view name, std::string_view value,
                                       ScopeSettings &settings);

// "25us" for "25us/Teil": the caption up to its '/'.
std::string_view shortForm(std::string_view caption);
// The index in the board's timebase table of the timebase named by its caption or short form.
std::optional<int> findTimebase(const ScopeBoard &board, std::string_view name);
// "25us, 50us, ..., 75ms": the short forms, for messages.
std::string timebaseList(const ScopeBoard &board);

// The board's recording time at the timebase (a whole record of samples), rounded up to
// whole milliseconds, plus a margin for the trigger and the line: long enough for a
// working board, and a silent board costs one time-out per capture.
int defaultTimeoutMs(const ScopeBoard &board, int timebase);

} // namespace board
