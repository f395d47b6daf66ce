// The Borvis scope board as the shared machinery sees it.
#pragma once

#include "Capture.h"

#include "instrument/ScopeBoard.h"

namespace borvis {

// The timer runs on through the captures, one every 500 ms; a single shot is one more
// capture between two ticks.
inline constexpr instrument::ScopeBoard kBoard{"borvis", kSamplesPerChannel, {500, false, false}};

} // namespace borvis
