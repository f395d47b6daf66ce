// The Borvis scope board as the shared machinery sees it.
#pragma once

#include "board/ScopeBoard.h"
#include "borvis/core/Capture.h"

#include <array>

namespace borvis {

// The timebase table in the shared form: 15 sample intervals per division, Zeitbit4 and
// Zeitbit3 in the control byte and the delay word beside it.
inline constexpr auto kBoardTimebases = [] {
    std::array<board::Timebase, kTimebases.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kTimebases[i].caption, kTimebases[i].microsecondsPerDivision,
                    kSamplesPerDivision * 1'000'000,
                    std::uint8_t(kTimebases[i].Zeitbit4 | kTimebases[i].Zeitbit3),
                    kTimebases[i].Verzoegerung};
    return table;
}();

// A plain array: mingw-w64 links a deduced std::array here as two different definitions.
inline constexpr board::HeaderKey kHeaderKeys[]{board::HeaderKey::Level, board::HeaderKey::Head};

// The window's start level as a number.
inline constexpr int kStartLevel = [] {
    int level = 0;
    for (const char *digit = kStartLevelText; *digit; ++digit)
        level = level * 10 + (*digit - '0');
    return level;
}();

// One capture as a record (Records.h).
record::Record captureRecord(framing::FramedLine &line, const board::ScopeSettings &settings,
                             std::chrono::sys_time<std::chrono::milliseconds> captured);

// The timer runs on through the captures, one every 500 ms; a single shot is one more
// capture between two ticks.
inline constexpr board::ScopeBoard kBoard{
    "borvis", kSamplesPerChannel, {500, false, false}, ",38400,N,8,1",
    kBoardTimebases, kHeaderKeys, board::HeaderKey::Head, captureRecord, 2, kStartLevel};

} // namespace borvis
