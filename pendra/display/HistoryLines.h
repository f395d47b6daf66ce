// The History chart's lines, whichever library draws them: from a view of the history,
// at most one stroke per pixel column of the chart. x is seconds since the epoch; y is
// volts for "AinA".."AinD" and, for Din's bits, a lane each (bit b from b * kDinLaneStep
// when clear to one more when set), drawn as steps. A column whose polls differ is drawn
// as a vertical stroke from its lowest to its highest value, so that a short spike still
// shows on the 8 h span. NaN breaks a line: there the reply was missing or short, or the
// panel did not poll.
#pragma once

#include "pendra/core/History.h"

#include <array>
#include <vector>

namespace pendra {

inline constexpr double kDinLaneStep = 1.5;

struct ChartLine {
    std::vector<double> x;
    std::vector<double> y;
};

struct HistoryLines {
    std::array<ChartLine, 4> inputs;    // volts
    std::array<ChartLine, 8> dinBits;   // lanes, by bit
};

// The seconds since the epoch of a time, as the chart's x.
double chartSeconds(Timestamp time);

// The view's columns merged into `pixelColumns` columns over [from, to]: lowest and
// highest of each, bits set in all or any. A merged column with a gap in it is a gap,
// since a missing reply is what the chart must show.
std::vector<HistoryColumn> mergeIntoPixels(const std::vector<HistoryColumn> &view, Timestamp from,
                                           Timestamp to, int pixelColumns);

// The lines of merged columns.
HistoryLines historyLines(const std::vector<HistoryColumn> &columns);

// Where a column is drawn: at its last whole poll, a gap where it starts.
Timestamp drawnAt(const HistoryColumn &column);
// The column drawn nearest to `time`, if one is within `tolerance`; columns in time order.
const HistoryColumn *columnNear(const std::vector<HistoryColumn> &columns, Timestamp time,
                                std::chrono::milliseconds tolerance);

} // namespace pendra
