// Makes the History chart where it is linked into the panel rather than loaded as a module.
#include "pendra/display/HistoryChart.h"

#include "pendra/display/HistoryChartModule.h"

namespace pendra {

HistoryPlot *makeHistoryChart(QWidget *parent)
{
    return new HistoryChart(parent);
}

} // namespace pendra
