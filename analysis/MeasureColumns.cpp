/*
 * Lays out a record's measurements as named columns, and as the header and row of a CSV table.
 * Header and values both take their order from columnOrder, which keeps each name above its value.
 * A row is built from the same columns that measureColumns returns, with the capture time in
 * front.
 */
#include "analysis/MeasureColumns.h"

#include "analysis/CsvNumber.h"
#include "measure/Fourier.h"
#include "measure/Quantities.h"

#include <array>

namespace analysis {
namespace {

// The quantities of the first columns, and those appended after them.
constexpr int kFirstQuantities = int(measure::Quantity::Frequency) + 1;
// Quantities from first up to, but not including, end.
struct QuantityRange {
    int first;
    int end;
};
// The second group starts where the first ends, so no quantity is left out or listed twice.
constexpr std::array<QuantityRange, 2> kColumnGroups{{{0, kFirstQuantities},
                                                      {kFirstQuantities, measure::kQuantityCount}}};

// A column: its channel (0 for A) and its quantity.
struct Place {
    std::size_t channel;
    std::size_t quantity;
};

// The columns after "time" in their order: the first quantities of each channel, then the
// later ones of each.
std::vector<Place> columnOrder(bool withB)
{
    // The group is the outer loop: with B the order is A's first six, B's first six, then A's
    // later ones and B's later ones.
    std::vector<Place> order;
    for (const QuantityRange &group : kColumnGroups)
        for (std::size_t channel = 0; channel < (withB ? 2u : 1u); ++channel)
            for (int q = group.first; q < group.end; ++q)
                order.push_back({channel, std::size_t(q)});
    return order;
}

std::string columnName(const Place &place)
{
    return std::string(place.channel == 0 ? "a_" : "b_") + measure::kQuantities[place.quantity].field;
}

} // namespace

std::vector<Column> measureColumns(const record::Record &record, bool withB)
{
    // Without withB the second entry is a mere filler: columnOrder then names no place in channel
    // 1, so it is not read.
    const std::array<measure::ChannelValues, 2> values = {
        measure::channelValues(record.a, record.secondsPerSample),
        withB ? measure::channelValues(record.b, record.secondsPerSample) : measure::ChannelValues{}};
    std::vector<Column> columns;
    for (const Place &place : columnOrder(withB))
        columns.push_back({columnName(place), values[place.channel][place.quantity]});
    return columns;
}

std::string measureHeader(bool withB)
{
    std::string header = "time";
    for (const Place &place : columnOrder(withB))
        header += ',' + columnName(place);
    return header;
}

std::string measureRow(const record::Record &record, bool withB)
{
    std::string row = record::formatTimestamp(record.captured);
    // A missing value adds its comma and no text, so rows made with the same withB have equally
    // many fields.
    for (const Column &column : measureColumns(record, withB))
        row += ',' + csvNumber(column.value);
    return row;
}

std::optional<std::string> missingFundamental()
{
    // Filled in by spectraAvailable when it answers no.
    std::string whyNot;
    if (measure::spectraAvailable(whyNot))
        return std::nullopt;
    return "no fundamental_hz: spectra are not available: " + whyNot;
}

} // namespace analysis
