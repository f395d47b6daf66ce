// The VARO I/O board as the shared machinery sees it: its name, line, time-out and poll
// interval, and its poll and output writes over the panel's own operations.
#pragma once

#include "board/IoBoard.h"

namespace pendra {

extern const board::IoBoard kBoard;

} // namespace pendra
