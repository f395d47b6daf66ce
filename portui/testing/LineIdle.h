// Tests post their clicks to a window whose exchanges run on its line thread; this waits,
// handling events meanwhile, until every exchange has run and its result has been shown.
#pragma once

#include "portui/LineThread.h"

#include <QTest>

namespace ui {

inline constexpr int kLineIdleDeadlineMs = 10000;

// False when the line was still busy at the deadline.
inline bool waitForLineIdle(const LineThread &line, int deadlineMs = kLineIdleDeadlineMs)
{
    return QTest::qWaitFor([&line] { return line.idle(); }, deadlineMs);
}

} // namespace ui
