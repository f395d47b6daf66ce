// Numbers in the CSV tables (boardctl's output, the measurement logs): the shortest text of twelve significant digits, beyond
// which lie only the rounding errors of the arithmetic (a period of 0.0002 s, not
// 0.00019999999999999998); empty for a value that does not exist.
//
//   csvNumber(0.00019999999999999998) -> "0.0002"    csvNumber(std::nullopt) -> ""
//   csvNumber(28)                     -> "28"        csvFixed(-6.02059991, 3)  -> "-6.021"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analysis {

std::string csvNumber(const std::optional<double> &value);
// With a fixed number of decimals, for levels whose further digits say nothing.
std::string csvFixed(double value, int decimals);
// A text as one CSV field: in double quotes, with its own doubled, when it holds a comma,
// a double quote or a line end; else as it is.
std::string csvField(std::string_view text);

} // namespace analysis
