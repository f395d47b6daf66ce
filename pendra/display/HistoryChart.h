// The History window's strip chart: "AinA".."AinD" in volts above, Din's eight bits as
// steps in lanes below, over one span of time that ends at the right edge. Drawn by
// QCustomPlot from the lines of HistoryLines, at most a stroke per pixel column.
#pragma once

#include "History.h"

#include <qcustomplot.h>

#include <array>
#include <functional>
#include <optional>

namespace pendra {

class HistoryChart : public QCustomPlot {
public:
    explicit HistoryChart(QWidget *parent = nullptr);

    // Shows `view` over [from, to] and returns the points as drawn: merged into the
    // plot's pixel columns.
    std::vector<HistoryColumn> showView(const std::vector<HistoryColumn> &view, Timestamp from, Timestamp to);

    // The time at a pixel column of the widget.
    Timestamp timeAt(int x) const;
    // Marks a time with a vertical line across both plots; nullopt hides it.
    void setMarker(std::optional<Timestamp> time);

    // Called with the pointer's time while it moves over the plots, nullopt when it leaves.
    std::function<void(std::optional<Timestamp>)> onPointer;
    // The time under the pointer now, while it is over the plots: the chart scrolls under
    // a pointer that stands still.
    std::optional<Timestamp> pointerTime() const;

    // The plot areas' width in pixels: the columns the lines are merged into.
    int plotWidth() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QCPAxisRect *m_inputsRect;
    QCPAxisRect *m_dinRect;
    std::array<QCPGraph *, 4> m_inputs{};
    std::array<QCPGraph *, 8> m_dinBits{};
    std::array<QCPItemStraightLine *, 2> m_markers{};
    std::optional<int> m_pointerX;   // over the plots; else nullopt
};

} // namespace pendra
