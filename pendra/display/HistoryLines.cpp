/*
 * Reduces history columns to at most one per pixel and turns those into points to draw.
 * mergeIntoPixels runs first and historyLines takes its result; columnNear searches columns by the
 * time they are drawn at. Grouping and searching both rest on drawnAt, so the columns must come in
 * that order.
 */
#include "pendra/display/HistoryLines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pendra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// `column` must be the later one: the result keeps the start of `into` and takes the end and last
// poll from `column`. A gap on either side wins, and the readings of both are dropped.
void merge(HistoryColumn &into, const HistoryColumn &column)
{
    if (into.gap || column.gap) {
        HistoryColumn gap;
        gap.start = into.start;
        gap.end = column.end;
        gap.gap = true;
        into = gap;
        return;
    }
    for (std::size_t row = 0; row < into.low.size(); ++row) {
        into.low[row] = std::min(into.low[row], column.low[row]);
        into.high[row] = std::max(into.high[row], column.high[row]);
    }
    into.dinAll &= column.dinAll;
    into.dinAny |= column.dinAny;
    into.polls += column.polls;
    into.end = column.end;
    into.last = column.last;
}

// Adds (x, y) unless the line already ends there.
void addPoint(ChartLine &line, double x, double y)
{
    // NaN is unequal to itself, so a gap's point is added even after another NaN at the same x.
    if (!line.x.empty() && line.x.back() == x && line.y.back() == y)
        return;
    line.x.push_back(x);
    line.y.push_back(y);
}

} // namespace

double chartSeconds(Timestamp time)
{
    return double(time.time_since_epoch().count()) / 1000.0;
}

Timestamp drawnAt(const HistoryColumn &column)
{
    return column.gap ? column.start : column.last.time;
}

const HistoryColumn *columnNear(const std::vector<HistoryColumn> &columns, Timestamp time,
                                std::chrono::milliseconds tolerance)
{
    const auto after = std::lower_bound(columns.begin(), columns.end(), time,
                                        [](const HistoryColumn &column, Timestamp t) { return drawnAt(column) < t; });
    const HistoryColumn *best = nullptr;
    auto distance = tolerance;
    // The nearest is either the first column at or after `time` or the one before it; end() stands
    // for a neighbour that does not exist.
    for (auto it : {after, after == columns.begin() ? columns.end() : std::prev(after)}) {
        if (it == columns.end())
            continue;
        const auto away = std::chrono::abs(drawnAt(*it) - time);
        // Takes a column exactly at the tolerance; on a tie the earlier column wins, being tried
        // second.
        if (away <= distance) {
            best = &*it;
            distance = away;
        }
    }
    return best;
}

std::vector<HistoryColumn> mergeIntoPixels(const std::vector<HistoryColumn> &view, Timestamp from,
                                           Timestamp to, int pixelColumns)
{
    std::vector<HistoryColumn> merged;
    if (pixelColumns <= 0 || to <= from)
        return merged;
    const double width = double((to - from).count());
    long current = -1;
    for (const HistoryColumn &column : view) {
        const Timestamp at = drawnAt(column);
        // Over 1000 ms and 100 pixels, a column at 250 ms goes to pixel 25; one at 1000 ms would
        // get 100 and is clamped to 99, the last.
        const long pixel = std::clamp(long(double((at - from).count()) / width * pixelColumns), 0L,
                                      long(pixelColumns - 1));
        if (pixel != current || merged.empty()) {
            merged.push_back(column);
            current = pixel;
        } else {
            merge(merged.back(), column);
        }
    }
    return merged;
}

HistoryLines historyLines(const std::vector<HistoryColumn> &columns)
{
    HistoryLines lines;
    std::array<double, 8> level{};   // each lane's level after the last column
    // True at first, so that the first column gets no step from the zeros in `level`.
    bool afterGap = true;
    for (const HistoryColumn &column : columns) {
        if (column.gap) {
            const double x = chartSeconds(column.start);
            for (ChartLine &line : lines.inputs)
                addPoint(line, x, kNaN);
            for (ChartLine &line : lines.dinBits)
                addPoint(line, x, kNaN);
            afterGap = true;
            continue;
        }
        const double x = chartSeconds(drawnAt(column));
        for (std::size_t row = 0; row < lines.inputs.size(); ++row) {
            addPoint(lines.inputs[row], x, column.low[row] * PanelConstants::kAinVoltsPerCount);
            addPoint(lines.inputs[row], x, column.high[row] * PanelConstants::kAinVoltsPerCount);
        }
        for (int bit = 0; bit < 8; ++bit) {
            const double clear = bit * kDinLaneStep;
            ChartLine &line = lines.dinBits[bit];
            // A step: the lane keeps its level up to this column, then moves.
            if (!afterGap)
                addPoint(line, x, level[bit]);
            // If bit 2 was both clear and set within the column, dinAll gives 3.0 and dinAny 4.0,
            // a full stroke; the last poll then sets the level the next step starts from.
            addPoint(line, x, clear + (column.dinAll >> bit & 1));
            addPoint(line, x, clear + (column.dinAny >> bit & 1));
            level[bit] = clear + (column.last.din >> bit & 1);
            addPoint(line, x, level[bit]);
        }
        afterGap = false;
    }
    return lines;
}

} // namespace pendra
