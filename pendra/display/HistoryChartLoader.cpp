// Makes the History chart through its module, loaded the first time the window opens.
#include "modules/ProgramModule.h"
#include "pendra/display/HistoryChartModule.h"

#include <stdexcept>

namespace pendra {

HistoryPlot *makeHistoryChart(QWidget *parent)
{
    static const auto make = modules::entry<HistoryChartEntry>(kHistoryChartModule, kHistoryChartEntry);
    if (!make.function)
        throw std::runtime_error("The History chart is not available: " + make.whyNot);
    return make.function(parent);
}

} // namespace pendra
