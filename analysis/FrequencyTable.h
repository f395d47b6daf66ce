// The spectrum of each channel of a record over the whole record, by the spectrum window's
// code, one row per frequency, as `boardctl spectrum` prints it and the Python library
// returns it:
//
//   frequency_hz,A_dbfs,B_dbfs         (no B_dbfs for a one-channel record)
//   0,-200.000,-200.000
//   487.804878049,-71.532,-64.118
//
// levels in dB relative to a full-scale sine, three decimals in the text. Both channels'
// bins lie at the same frequencies unless a reply came short; then each frequency of
// either channel has its row, and a channel's level is missing where it has no bin. A
// channel with fewer than measure::kMinimumSpectrumSamples samples with data has no
// spectrum and no levels throughout.
#pragma once

#include "measure/WindowFunction.h"
#include "record/Record.h"

#include <optional>
#include <string>
#include <vector>

namespace analysis {

struct Spectrum {
    bool withB = false;                          // the record has channel B
    std::vector<double> frequencyHz;             // one per row
    std::vector<std::optional<double>> aDbfs;    // the rows' levels of A
    std::vector<std::optional<double>> bDbfs;    // of B; empty without B
    std::string withoutSpectrum;                 // the channels that have none: "", "A", "B" or "AB"
};

// Where this program cannot take spectra (measure::spectraAvailable), no channel has one.
Spectrum spectrum(const record::Record &record, measure::WindowFunction window);

// The CSV lines: the header line first, then the rows, without line ends.
std::vector<std::string> spectrumRows(const Spectrum &spectrum);

} // namespace analysis
