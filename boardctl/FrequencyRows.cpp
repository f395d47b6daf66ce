/*
 * Builds the CSV rows of a record's spectrum by merging the channels' bins, each list already in
 * rising order: every pass takes the lowest frequency still waiting, writes one row and moves on
 * the channels that have a bin there. A channel without a spectrum is named in withoutSpectrum and
 * keeps an empty column, so each row has as many fields as the header.
 */
#include "FrequencyRows.h"

#include "CsvNumber.h"
#include "Fourier.h"

#include <array>
#include <cmath>
#include <optional>

namespace boardctl {
namespace {

constexpr int kLevelDecimals = 3;
// Two bins closer than this share a row, in bins of the finer spacing.
constexpr double kSameFrequency = 1e-6;

} // namespace

SpectrumTable spectrumTable(const record::Record &record, measure::WindowFunction window)
{
    const bool withB = !record.b.empty();
    std::array<std::optional<measure::ChannelSpectrum>, 2> spectra;
    spectra[0] = measure::channelSpectrum(record.a, record.secondsPerSample, window);
    if (withB)
        spectra[1] = measure::channelSpectrum(record.b, record.secondsPerSample, window);

    SpectrumTable table;
    std::vector<std::string> &rows = table.rows;
    rows.push_back(withB ? "frequency_hz,A_dbfs,B_dbfs" : "frequency_hz,A_dbfs");
    const std::size_t channels = withB ? 2 : 1;
    for (std::size_t channel = 0; channel < channels; ++channel)
        if (!spectra[channel])
            table.withoutSpectrum += char('A' + channel);
    // Walks both channels' bins in the order of their frequencies. Bins of two lengths
    // meet at a frequency only up to rounding (41 × 1/2050 µs against 20 × 1/1000 µs).
    std::array<std::size_t, 2> next{0, 0};
    const auto hertz = [&](std::size_t channel) -> std::optional<double> {
        const auto &spectrum = spectra[channel];
        if (!spectrum || next[channel] >= spectrum->dbfs.size())
            return std::nullopt;
        return double(next[channel]) * spectrum->binHertz;
    };
    // Scales the tolerance for equal frequencies: at a spacing of 1000 Hz, bins up to 0.001 Hz
    // apart share a row. It stays 0 when no channel has a spectrum, and the loop below then ends
    // at once.
    double finestBin = 0;
    for (const auto &spectrum : spectra)
        if (spectrum && (finestBin == 0 || spectrum->binHertz < finestBin))
            finestBin = spectrum->binHertz;
    for (;;) {
        std::optional<double> frequency;
        for (std::size_t channel = 0; channel < channels; ++channel)
            if (const auto f = hertz(channel); f && (!frequency || *f < *frequency))
                frequency = f;
        if (!frequency)
            break;
        std::string row = csvNumber(frequency);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            row += ',';
            // The channel that supplied the lowest frequency matches itself, so each pass uses up
            // at least one bin and the loop ends. With spacings of 500 Hz for A and 1000 Hz for B,
            // the 0 Hz row has both values, the 500 Hz row ends in an empty B field, and 1000 Hz
            // has both again.
            if (const auto f = hertz(channel); f && std::abs(*f - *frequency) <= kSameFrequency * finestBin)
                row += csvFixed(spectra[channel]->dbfs[next[channel]++], kLevelDecimals);
        }
        rows.push_back(std::move(row));
    }
    return table;
}

} // namespace boardctl
