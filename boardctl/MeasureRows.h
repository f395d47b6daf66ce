// The CSV rows of --measure and `boardctl measure`: one row per record,
//
//   time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz[,b_min,...,b_frequency_hz],
//       a_rms,a_duty_percent,a_rise_s,a_fall_s,a_fundamental_hz[,b_rms,...,b_fundamental_hz]
//   2026-12-16T14:55:02.123Z,28,228,200,127.99,0.000125,8000,...
//
// over the whole record, by the measurement window's code (measure::kQuantities). The
// columns that came later follow all the earlier ones, so that every earlier column keeps
// its place. A field is empty where the channel has no such value; every field of a
// channel is empty when it has no sample.
#pragma once

#include "Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace boardctl {

std::string measureHeader(bool withB);
// A text as one CSV field: in double quotes, with its own doubled, when it holds a comma,
// a double quote or a line end; else as it is.
std::string csvField(std::string_view text);
// Channel B's fields are empty when the record has none but withB asks for them.
std::string measureRow(const record::Record &record, bool withB);
// Why the rows' fundamental_hz fields stay empty, when this program can take no spectra
// (its spectrum module missing or damaged): for a warning before the first row.
std::optional<std::string> missingFundamental();

} // namespace boardctl
