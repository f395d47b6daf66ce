// What the History window needs of its strip chart (HistoryChart.h), so that the chart,
// with the chart library behind it, can come from a module loaded when the window is first
// opened (HistoryChartModule.h).
#pragma once

#include "pendra/core/History.h"

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace pendra {

class HistoryPlot {
public:
    virtual ~HistoryPlot() = default;

    // The chart's widget, a child of the parent it was made with, which owns it.
    virtual QWidget &widget() = 0;

    // Shows `view` over [from, to] and returns the points as drawn: merged into the
    // plot's pixel columns.
    virtual std::vector<HistoryColumn> showView(const std::vector<HistoryColumn> &view, Timestamp from,
                                                Timestamp to) = 0;
    // The time at a pixel column of the widget.
    virtual Timestamp timeAt(int x) const = 0;
    // Marks a time with a vertical line across both plots; nullopt hides it.
    virtual void setMarker(std::optional<Timestamp> time) = 0;
    // The time under the pointer now, while it is over the plots: the chart scrolls under
    // a pointer that stands still.
    virtual std::optional<Timestamp> pointerTime() const = 0;
    // The plot areas' width in pixels: the columns the lines are merged into.
    virtual int plotWidth() const = 0;

    // Called with the pointer's time while it moves over the plots, nullopt when it leaves.
    std::function<void(std::optional<Timestamp>)> onPointer;
};

} // namespace pendra
