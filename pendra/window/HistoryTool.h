// The panel's History tool where the build has a chart library: the action "History"
// (Ctrl+H) on the panel and in its context menu, which opens the History window beside
// the panel and closes it again. A build without the chart library adds nothing.
#pragma once

#include "pendra/core/History.h"

#include <functional>

class QWidget;

namespace pendra {

// Adds the tool to `panel`, charting `history`. Returns what to call each time a poll
// has gone into the history.
std::function<void(Timestamp)> addHistoryTool(QWidget &panel, const History &history);

} // namespace pendra
