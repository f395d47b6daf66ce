// Decimal numbers. Strict ones, as our own writers write them and as option values are
// typed: digits and nothing else (no space, no plus, no exponent), in int range. And numbers
// read by value, as other tools spell them in data files (a sign, a point, an exponent).
//
//   parseDecimal("38400")                      38400
//   parseDecimal("007")                        nothing: not the form to_string writes
//   parseDecimal("007", LeadingZeros::Allowed) 7
//   parseSignedDecimal("-1")                   -1 ("-0" and "+1" refused)
//   parseNumber("1.0E-4")                      0.0001 ("0x1p3", "inf", "nan", " 1" refused)
//   parseWholeNumber("128.0")                  128 ("128.5" refused)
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

// Any decimal spelling of a finite number: an optional sign, digits with an optional point
// (digits on at least one side of it), an optional exponent (e or E, optional sign, digits).
// Nothing else: no space, no hexadecimal, no infinity or NaN, no digit grouping.
std::optional<double> parseNumber(std::string_view text);

// parseNumber's spellings of a whole number in int range ("128", "128.0", "1.28e2", "-0").
std::optional<int> parseWholeNumber(std::string_view text);

} // namespace text
