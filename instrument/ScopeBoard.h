// What a scope board is, in one constant per board: its name, the size of its records and
// how its window's capture cycle runs. Each scope core defines its own (kBoard) and the
// registry lists them, so that the shared machinery asks the list instead of testing which
// board it has. Plain C++, no dependencies.
#pragma once

#include <string_view>

namespace instrument {

// How a scope window's capture cycle runs on its timer.
struct CycleRules {
    int intervalMs;             // from one tick of the timer to the next
    // The timer is off while a capture runs and on again at its end, so ticks never pile
    // up and an error while drawing leaves the cycle halted. Otherwise it runs on, and a
    // tick that meets a capture under way, or an open error box, starts none.
    bool pausesDuringCapture;
    // A single shot stops a running cycle first; otherwise it is one more capture between
    // two ticks and the cycle goes on.
    bool singleShotStops;
};

struct ScopeBoard {
    std::string_view name;      // "tarnel": in record files, file names and on the command line
    int samplesPerChannel;
    CycleRules cycle;
};

} // namespace instrument
