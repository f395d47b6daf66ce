// Strict decimal numbers, as our own writers write them and as option values are typed:
// digits and nothing else (no space, no plus, no exponent), in int range.
//
//   parseDecimal("38400")                      38400
//   parseDecimal("007")                        nothing: not the form to_string writes
//   parseDecimal("007", LeadingZeros::Allowed) 7
//   parseSignedDecimal("-1")                   -1 ("-0" and "+1" refused)
#pragma once

#include <optional>
#include <string_view>

namespace text {

enum class LeadingZeros { Refused, Allowed };

// Digits only, in int range. With leading zeros refused, "0" is the one number that starts
// with a zero: exactly the text std::to_string gives for the value.
std::optional<int> parseDecimal(std::string_view text, LeadingZeros zeros = LeadingZeros::Refused);

// parseDecimal's form with an optional leading '-': exactly the text std::to_string gives
// for a negative value too.
std::optional<int> parseSignedDecimal(std::string_view text);

} // namespace text
