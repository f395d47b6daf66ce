#include "analysis/MeasureColumns.h"

#include "analysis/CsvNumber.h"
#include "measure/Fourier.h"
#include "measure/Quantities.h"

#include <array>

namespace analysis {
namespace {

// The quantities of the first columns, and those appended after them.
constexpr int kFirstQuantities = int(measure::Quantity::Frequency) + 1;
struct QuantityRange {
    int first;
    int end;
};
constexpr std::array<QuantityRange, 2> kColumnGroups{{{0, kFirstQuantities},
                                                      {kFirstQuantities, measure::kQuantityCount}}};

// Calls `column` with each column's name and value, in the columns' order.
template <typename Column>
void forEachColumn(const record::Record &record, bool withB, Column column)
{
    const std::array<measure::ChannelValues, 2> values = {
        measure::channelValues(record.a, record.secondsPerSample),
        withB ? measure::channelValues(record.b, record.secondsPerSample) : measure::ChannelValues{}};
    for (const QuantityRange &group : kColumnGroups)
        for (std::size_t channel = 0; channel < (withB ? 2u : 1u); ++channel)
            for (int q = group.first; q < group.end; ++q)
                column(channel == 0 ? "a_" : "b_", measure::kQuantities[std::size_t(q)].field,
                       values[channel][std::size_t(q)]);
}

} // namespace

std::vector<Column> measureColumns(const record::Record &record, bool withB)
{
    std::vector<Column> columns;
    forEachColumn(record, withB, [&](const char *channel, const char *field, const std::optional<double> &value) {
        columns.push_back({std::string(channel) + field, value});
    });
    return columns;
}

std::string measureHeader(bool withB)
{
    std::string header = "time";
    for (const QuantityRange &group : kColumnGroups)
        for (const char *channel : {"a_", "b_"}) {
            if (channel[0] == 'b' && !withB)
                break;
            for (int q = group.first; q < group.end; ++q)
                header += std::string(",") + channel + measure::kQuantities[std::size_t(q)].field;
        }
    return header;
}

std::string measureRow(const record::Record &record, bool withB)
{
    std::string row = record::formatTimestamp(record.captured);
    forEachColumn(record, withB, [&](const char *, const char *, const std::optional<double> &value) {
        row += ',' + csvNumber(value);
    });
    return row;
}

std::optional<std::string> missingFundamental()
{
    std::string whyNot;
    if (measure::spectraAvailable(whyNot))
        return std::nullopt;
    return "no fundamental_hz: spectra are not available: " + whyNot;
}

} // namespace analysis
