#include "MeasureRows.h"

#include "Measurements.h"

#include <charconv>
#include <optional>
#include <span>

namespace boardctl {
namespace {

constexpr const char *kFields[] = {"min", "max", "pp", "mean", "period_s", "frequency_hz"};

// Twelve significant digits: beyond them lie only the rounding errors of the arithmetic
// (a period of 0.0002 s, not 0.00019999999999999998).
constexpr int kSignificantDigits = 12;

std::string number(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::general, kSignificantDigits);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string optionalNumber(const std::optional<double> &value)
{
    return value ? number(*value) : std::string();
}

void appendChannel(std::string &row, const std::vector<std::int32_t> &samples, double secondsPerSample)
{
    const std::optional<measure::ChannelMeasurements> m = measure::measureChannel(std::span(samples));
    if (!m) {
        row += std::string(std::size(kFields), ',');
        return;
    }
    row += ',' + std::to_string(m->minimum) + ',' + std::to_string(m->maximum) + ','
           + std::to_string(m->peakToPeak) + ',' + number(m->mean) + ','
           + optionalNumber(measure::periodSeconds(*m, secondsPerSample)) + ','
           + optionalNumber(measure::frequencyHertz(*m, secondsPerSample));
}

} // namespace

std::string measureHeader(bool withB)
{
    std::string header = "time";
    for (const char *channel : {"a_", "b_"}) {
        if (channel[0] == 'b' && !withB)
            break;
        for (const char *field : kFields)
            header += std::string(",") + channel + field;
    }
    return header;
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

std::string measureRow(const record::Record &record, bool withB)
{
    std::string row = record::formatTimestamp(record.captured);
    appendChannel(row, record.a, record.secondsPerSample);
    if (withB)
        appendChannel(row, record.b, record.secondsPerSample);
    return row;
}

} // namespace boardctl
