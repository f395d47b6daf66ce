/*
 * Merges the spectra of one or two channels into one table of rising frequencies and writes that
 * table as CSV lines. The spectra are taken first, then a merge walks both lists of bins with one
 * index per channel, and the text is made from the finished table alone. A channel without a
 * spectrum still has an entry in each row, an empty one, so the level lists stay as long as the
 * list of frequencies.
 */
#include "analysis/FrequencyTable.h"

#include "analysis/CsvNumber.h"
#include "measure/Fourier.h"

#include <array>
#include <cmath>

namespace analysis {
namespace {

constexpr int kLevelDecimals = 3;
// Two bins closer than this share a row, in bins of the finer spacing.
constexpr double kSameFrequency = 1e-6;

} // namespace

Spectrum spectrum(const record::Record &record, measure::WindowFunction window)
{
    Spectrum table;
    // Decided by the samples' presence, not by their content: a channel B of nothing but no-data
    // keeps its column and is named in withoutSpectrum.
    table.withB = !record.b.empty();
    std::array<std::optional<measure::ChannelSpectrum>, 2> spectra;
    spectra[0] = measure::channelSpectrum(record.a, record.secondsPerSample, window);
    if (table.withB)
        spectra[1] = measure::channelSpectrum(record.b, record.secondsPerSample, window);

    const std::size_t channels = table.withB ? 2 : 1;
    for (std::size_t channel = 0; channel < channels; ++channel)
        if (!spectra[channel])
            table.withoutSpectrum += char('A' + channel);
    // Walks both channels' bins in the order of their frequencies. Bins of two lengths
    // meet at a frequency only up to rounding (41 × 1/2050 µs against 20 × 1/1000 µs).
    std::array<std::size_t, 2> next{0, 0};
    // The frequency of the channel's next unused bin; nothing once its bins are used up or when it
    // has no spectrum, which takes the channel out of the merge.
    const auto hertz = [&](std::size_t channel) -> std::optional<double> {
        const auto &spectrum = spectra[channel];
        if (!spectrum || next[channel] >= spectrum->dbfs.size())
            return std::nullopt;
        return double(next[channel]) * spectrum->binHertz;
    };
    // Zero stands for no spectrum found yet. With bins 487.8 Hz and 1000 Hz apart the finer one
    // counts, and frequencies within about 0.0005 Hz share a row.
    double finestBin = 0;
    for (const auto &spectrum : spectra)
        if (spectrum && (finestBin == 0 || spectrum->binHertz < finestBin))
            finestBin = spectrum->binHertz;
    std::array<std::vector<std::optional<double>> *, 2> levels{&table.aDbfs, &table.bDbfs};
    for (;;) {
        std::optional<double> frequency;
        for (std::size_t channel = 0; channel < channels; ++channel)
            if (const auto f = hertz(channel); f && (!frequency || *f < *frequency))
                frequency = f;
        if (!frequency)
            break;
        table.frequencyHz.push_back(*frequency);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            std::optional<double> level;
            // The channel that gave the row's frequency differs from it by 0 and so moves on,
            // which is why each pass uses up at least one bin and the loop ends.
            if (const auto f = hertz(channel); f && std::abs(*f - *frequency) <= kSameFrequency * finestBin)
                level = spectra[channel]->dbfs[next[channel]++];
            levels[channel]->push_back(level);
        }
    }
    return table;
}

std::vector<std::string> spectrumRows(const Spectrum &spectrum)
{
    std::vector<std::string> rows;
    rows.reserve(spectrum.frequencyHz.size() + 1);
    rows.push_back(spectrum.withB ? "frequency_hz,A_dbfs,B_dbfs" : "frequency_hz,A_dbfs");
    for (std::size_t row = 0; row < spectrum.frequencyHz.size(); ++row) {
        std::string line = csvNumber(spectrum.frequencyHz[row]);
        for (const auto *levels : {&spectrum.aDbfs, &spectrum.bDbfs}) {
            if (levels == &spectrum.bDbfs && !spectrum.withB)
                break;
            // The comma is written even when the level is missing, so the row keeps its number of
            // fields.
            line += ',';
            if (const std::optional<double> &level = (*levels)[row])
                line += csvFixed(*level, kLevelDecimals);
        }
        rows.push_back(std::move(line));
    }
    return rows;
}

} // namespace analysis
