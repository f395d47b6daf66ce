// The History window's chart comes from a module (Linux) that the panel loads when the
// window is first opened: the chart library and Qt's print support, which it pulls in,
// then cost nothing to the panel's start. A build without modules links the chart in.
#pragma once

#include "pendra/display/HistoryPlot.h"

namespace pendra {

inline constexpr const char *kHistoryChartModule = "libboardhost-pendra-chart.so";
inline constexpr const char *kHistoryChartEntry = "boardhostHistoryChart";
// Makes the chart as a child widget of `parent`, which owns it.
using HistoryChartEntry = HistoryPlot *(*)(QWidget *parent);

// The chart, made through the module (or directly where it is linked in). Throws std::runtime_error with the loader's reason
// when the module cannot be loaded.
HistoryPlot *makeHistoryChart(QWidget *parent);

} // namespace pendra
