/*
 * Both parsers return nullopt for refused input; parseSignedDecimal() strips one minus and leaves
 * the rest to parseDecimal().
 */
#include "Decimal.h"

#include <algorithm>
#include <charconv>

namespace text {

std::optional<int> parseDecimal(std::string_view text, LeadingZeros zeros)
{
    // from_chars would accept a minus and stop quietly at a stray character, so the digits are
    // checked first. Empty text needs its own test because all_of is true for it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (zeros == LeadingZeros::Refused && text.size() > 1 && text.front() == '0')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> parseSignedDecimal(std::string_view text)
{
    if (!text.starts_with('-'))
        return parseDecimal(text);
    const std::optional<int> magnitude = parseDecimal(text.substr(1));
    if (!magnitude || *magnitude == 0)
        return std::nullopt;
    return -*magnitude;
}

} // namespace text
