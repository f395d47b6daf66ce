// The CSV of the panel's readings, one row per poll, as `boardctl varo read` prints it and
// the panel's log and "Save data…" write it:
//
//   time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din
//   2026-12-16T14:55:02.123Z,1023,512,0,17,5.115,2.56,0,0.085,4
//
// time in UTC to the millisecond; the words as read; the volts as the panel's volt texts
// without their unit; din empty when no byte came for it.
#pragma once

#include "record/Record.h"

#include <array>
#include <string>

namespace pendra {

inline constexpr const char *kReadingsHeader =
    "time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din";

// One row, without a line end.
std::string readingsRow(record::Timestamp time, const std::array<int, 4> &words, int din);

} // namespace pendra
