// "History": a tool window beside the panel with the strip chart of the inputs over the
// last "1 min", "10 min" (at first), "1 h" or "8 h", scrolling with each poll. "Pause"
// holds the picture still while the history goes on filling; "Resume" goes back to now.
// Under the chart the values under the pointer with their time. "Save picture…" writes
// the chart as shown (PNG), "Save data…" the shown span as CSV in the columns of the
// panel's log.
#pragma once

#include "pendra/core/History.h"
#include "widgets/ToolWindow.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace pendra {

class HistoryPlot;

class HistoryWindow : public ui::ToolWindow {
public:
    HistoryWindow(const History &history, QWidget *panel);

    // A poll has gone into the history at `time`: the chart scrolls to it unless paused.
    void polled(Timestamp time);

    // The handlers of the window's buttons.
    void chooseSpan(std::size_t span);
    void togglePause();
    void savePicture();
    void saveData();

    std::size_t span() const { return m_span; }
    bool paused() const { return m_paused; }
    // The right edge of the chart.
    Timestamp end() const { return m_end; }
    HistoryPlot &chart() const { return *m_chart; }
    // The points as drawn, one per pixel column at most.
    const std::vector<HistoryColumn> &drawn() const { return m_drawn; }
    // What the line under the chart says.
    QString readout() const;
    // Shows the values at `time`, as the pointer does; nullopt clears the line.
    void pointAt(std::optional<Timestamp> time);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh() override;

    const History &m_history;
    std::size_t m_span = kDefaultHistorySpan;
    bool m_paused = false;
    Timestamp m_end{};
    std::vector<HistoryColumn> m_view;    // the span as the history gave it: "Save data…"
    std::vector<HistoryColumn> m_drawn;   // merged into pixel columns: the pointer's values
    HistoryPlot *m_chart;
    QLabel *m_readout;
    QPushButton *m_pause;
    std::array<QPushButton *, kHistorySpans.size()> m_spanButtons{};
};

} // namespace pendra
