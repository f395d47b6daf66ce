/*
 * Builds the CSV header and the row of each record from one table of column groups. Both walk
 * group, then channel, then quantity, so values stand under their names only if header and row get
 * the same withB. Quoting of text fields and the warning about spectra stand apart from that walk.
 */
#include "MeasureRows.h"

#include "CsvNumber.h"
#include "Fourier.h"
#include "Quantities.h"

#include <array>

namespace boardctl {
namespace {

// The quantities of the first columns, and those appended after them.
constexpr int kFirstQuantities = int(measure::Quantity::Frequency) + 1;
struct QuantityRange {
    int first;
    int end;
};
// Half-open ranges that must meet without gap or overlap; B's first quantities thus come before
// A's later ones.
constexpr std::array<QuantityRange, 2> kColumnGroups{{{0, kFirstQuantities},
                                                      {kFirstQuantities, measure::kQuantityCount}}};

} // namespace

std::string measureHeader(bool withB)
{
    std::string header = "time";
    for (const QuantityRange &group : kColumnGroups)
        for (const char *channel : {"a_", "b_"}) {
            // Ends only the channel loop; the next group still adds its A columns.
            if (channel[0] == 'b' && !withB)
                break;
            for (int q = group.first; q < group.end; ++q)
                header += std::string(",") + channel + measure::kQuantities[std::size_t(q)].field;
        }
    return header;
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    // For example, a,"b" becomes "a,""b""".
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

std::string measureRow(const record::Record &record, bool withB)
{
    // Without B the second entry is a placeholder that the loop below never reads.
    const std::array<measure::ChannelValues, 2> values = {
        measure::channelValues(record.a, record.secondsPerSample),
        withB ? measure::channelValues(record.b, record.secondsPerSample) : measure::ChannelValues{}};
    std::string row = record::formatTimestamp(record.captured);
    for (const QuantityRange &group : kColumnGroups)
        for (std::size_t channel = 0; channel < (withB ? 2u : 1u); ++channel)
            for (int q = group.first; q < group.end; ++q)
                row += ',' + csvNumber(values[channel][std::size_t(q)]);
    return row;
}

std::optional<std::string> missingFundamental()
{
    std::string whyNot;
    if (measure::spectraAvailable(whyNot))
        return std::nullopt;
    return "no fundamental_hz: spectra are not available: " + whyNot;
}

} // namespace boardctl
