// The History window's strip chart: "AinA".."AinD" in volts above, Din's eight bits as
// steps in lanes below, over one span of time that ends at the right edge. Drawn by
// QCustomPlot from the lines of HistoryLines, at most a stroke per pixel column.
#pragma once

#include "pendra/core/History.h"
#include "pendra/display/HistoryPlot.h"

#include <qcustomplot.h>

#include <array>
#include <optional>

namespace pendra {

class HistoryChart : public QCustomPlot, public HistoryPlot {
public:
    explicit HistoryChart(QWidget *parent = nullptr);

    QWidget &widget() override { return *this; }
    std::vector<HistoryColumn> showView(const std::vector<HistoryColumn> &view, Timestamp from,
                                        Timestamp to) override;
    Timestamp timeAt(int x) const override;
    void setMarker(std::optional<Timestamp> time) override;
    std::optional<Timestamp> pointerTime() const override;
    int plotWidth() const override;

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
