// The measurements of a record by their column names, as `boardctl measure` and --measure
// print them, the Python library returns them and the network bridge publishes them: one
// row per record,
//
//   time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz[,b_min,...,b_frequency_hz],
//       a_rms,a_duty_percent,a_rise_s,a_fall_s,a_fundamental_hz[,b_rms,...,b_fundamental_hz]
//   2026-12-16T14:55:02.123Z,28,228,200,127.99,0.000125,8000,...
//
// over the whole record, by the measurement window's code (measure::kQuantities). The
// columns that came later follow all the earlier ones, so that every earlier column keeps
// its place. A value is missing where the channel has no such value; every value of a
// channel is missing when it has no sample.
#pragma once

#include "record/Record.h"

#include <optional>
#include <string>
#include <vector>

namespace analysis {

struct Column {
    std::string name;              // "a_min"
    std::optional<double> value;
};

// The columns after "time", in their order; channel B's only when withB.
std::vector<Column> measureColumns(const record::Record &record, bool withB);
// Whether a record's measurements have channel B's columns: when it has channel B.
inline bool measuresB(const record::Record &record)
{
    return !record.b.empty();
}

std::string measureHeader(bool withB);
// Channel B's fields are empty when the record has none but withB asks for them.
std::string measureRow(const record::Record &record, bool withB);
// Why the rows' fundamental_hz values stay missing, when this program can take no spectra
// (its spectrum module missing or damaged): for a warning before the first row.
std::optional<std::string> missingFundamental();

} // namespace analysis
