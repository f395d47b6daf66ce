// The Tarnel scope board as the shared machinery sees it.
#pragma once

#include "Capture.h"

#include "instrument/ScopeBoard.h"

namespace tarnel {

// The timer is off while a capture runs, 50 ms from the end of one pass to the next
// capture; a single shot always leaves the scope stopped.
inline constexpr instrument::ScopeBoard kBoard{"tarnel", kSamplesPerChannel, {50, true, true}};

} // namespace tarnel
