// The History tool of a build without a chart library: none.
#include "pendra/window/HistoryTool.h"

namespace pendra {

std::function<void(Timestamp)> addHistoryTool(QWidget &, const History &)
{
    return [](Timestamp) {};
}

} // namespace pendra
