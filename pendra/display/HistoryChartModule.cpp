// The History chart's module: its entry point, the only name it shows.
#include "pendra/display/HistoryChartModule.h"

#include "pendra/display/HistoryChart.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) pendra::HistoryPlot *
boardhostHistoryChart(QWidget *parent)
{
    return new pendra::HistoryChart(parent);
}

// The loader looks the entry point up by name: the two sides must agree.
static_assert(std::is_same_v<decltype(&boardhostHistoryChart), pendra::HistoryChartEntry>);
