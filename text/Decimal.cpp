#include "text/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `at`; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t &at)
{
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at - start;
}

} // namespace

std::optional<double> parseNumber(std::string_view text)
{
    // from_chars takes "inf", "nan" and hexadecimal forms too, and no plus: check the shape
    // here and hand it the number without its plus.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t unsignedStart = at;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    if (digits == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (skipDigits(text, at) == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;

    const std::string_view number = text.front() == '+' ? text.substr(unsignedStart) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (end != number.data() + number.size())
        return std::nullopt;
    // Out of range: too large is no finite number; too small to tell from zero is refused
    // too rather than read as something it may not be.
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseWholeNumber(std::string_view text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || std::trunc(*value) != *value || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

} // namespace text
