// The Tarnel scope board as the shared machinery sees it.
#pragma once

#include "board/ScopeBoard.h"
#include "tarnel/core/Capture.h"

#include <array>

namespace tarnel {

// The timebase table in the shared form: a sample per pixel column, and the timebase's
// index in bits 4-7 of the control byte.
inline constexpr auto kBoardTimebases = [] {
    std::array<board::Timebase, kTimebases.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kTimebases[i].caption, kTimebases[i].nanosecondsPerSample, 1'000'000'000,
                    Steuerbyte(0, 0, std::int32_t(i), 0), 0};
    return table;
}();

// A plain array: mingw-w64 links a deduced std::array here as two different definitions.
inline constexpr board::HeaderKey kHeaderKeys[]{board::HeaderKey::Channels,
                                                board::HeaderKey::Threshold};

// One capture as a record (Records.h).
record::Record captureRecord(framing::FramedLine &line, const board::ScopeSettings &settings,
                             std::chrono::sys_time<std::chrono::milliseconds> captured);

// The timer is off while a capture runs, 50 ms from the end of one pass to the next
// capture; a single shot always leaves the scope stopped.
inline constexpr board::ScopeBoard kBoard{
    "tarnel", kSamplesPerChannel, {50, true, true}, ",38400,N,8,1",
    kBoardTimebases, kHeaderKeys, board::HeaderKey::Threshold, captureRecord};

} // namespace tarnel
