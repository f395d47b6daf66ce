// Makes the History chart through its module, loaded the first time the window opens.
#include "HistoryChartModule.h"

#include "ProgramModule.h"

#include <stdexcept>
#include <string>

namespace pendra {

HistoryPlot *makeHistoryChart(QWidget *parent)
{
    static std::string whyNot;
    static const auto entry = reinterpret_cast<HistoryChartEntry>(
        modules::entryPoint(kHistoryChartModule, kHistoryChartEntry, whyNot));
    if (!entry)
        throw std::runtime_error("The History chart is not available: " + whyNot);
    return entry(parent);
}

} // namespace pendra
