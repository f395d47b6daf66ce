/*
 * Turns numbers and texts into CSV fields. Numbers go through std::to_chars, which ignores the
 * locale, so a decimal point never turns into a comma that would split the field.
 */
#include "analysis/CsvNumber.h"

#include <charconv>

namespace analysis {
namespace {

constexpr int kSignificantDigits = 12;

} // namespace

std::string csvNumber(const std::optional<double> &value)
{
    if (!value)
        return {};
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value,
                                            std::chars_format::general, kSignificantDigits);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string csvFixed(double value, int decimals)
{
    // Fixed notation writes out each digit before the point: 1e70 needs 71 of them, so to_chars
    // reports an error and the text comes back empty.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
    // A value that rounds to zero shows no sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    // The text 5" becomes "5""" here: the inner quote doubled, then the closing one.
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

} // namespace analysis
