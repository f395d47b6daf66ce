// The CSV of `boardctl spectrum`: the spectrum of each channel of a record over the whole
// record, by the spectrum window's code, one row per frequency,
//
//   frequency_hz,A_dbfs,B_dbfs         (no B_dbfs for a one-channel record)
//   0,-200.000,-200.000
//   487.804878049,-71.532,-64.118
//
// levels in dB relative to a full-scale sine, three decimals. Both channels' bins lie at
// the same frequencies unless a reply came short; then each frequency of either channel has
// its row, and a channel's field is empty where it has no bin. A channel with fewer than
// measure::kMinimumSpectrumSamples samples with data has no spectrum and empty fields
// throughout.
#pragma once

#include "Record.h"
#include "WindowFunction.h"

#include <string>
#include <vector>

namespace boardctl {

struct SpectrumTable {
    std::vector<std::string> rows;   // the header line first, then the rows, without line ends
    std::string withoutSpectrum;     // the channels that have none: "", "A", "B" or "AB"
};

SpectrumTable spectrumTable(const record::Record &record, measure::WindowFunction window);

} // namespace boardctl
