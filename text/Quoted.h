// Untrusted text (a line of a file, a command-line value) as a message quotes it: between
// quote marks, at most kQuotedChars characters of it with "…" after a cut, and every
// control character and every byte that is not UTF-8 written as an escape, so that a
// file's escape sequences never reach a terminal and a NUL never cuts a message short.
//
//   quoted("300")               '300'
//   quoted("a\x1b[2Jb")         'a\x1b[2Jb'
//   quoted(megabyteLine)        the first 60 characters, then …'
//   quoted(name, '"')           "name"
//   quoted(path, '\'', kWhole)   'path', however long
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr std::size_t kQuotedChars = 60;

// The text as it can be shown: escapes for control characters ("\n", "\t", "\r",
// "\x1b") and for bytes that are no part of a UTF-8 character ("\xff"), other UTF-8 kept.
// At most maxChars characters of the text are taken; "…" marks a cut.
std::string printable(std::string_view text, std::size_t maxChars = kQuotedChars);

// printable(text, maxChars) between two `mark`s. A path a message names is quoted whole:
// maxChars = kWhole.
inline constexpr std::size_t kWhole = std::string_view::npos;
std::string quoted(std::string_view text, char mark = '\'', std::size_t maxChars = kQuotedChars);

} // namespace text
