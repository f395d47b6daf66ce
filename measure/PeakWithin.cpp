/*
 * Narrows an already computed spectrum to a band of frequencies and returns its strongest
 * component. The spectrum's own peak is used when it lies in the band; otherwise the bins inside
 * are searched and the winner is refined from its neighbours.
 */
#include "measure/PeakWithin.h"

#include <algorithm>
#include <cmath>

namespace measure {

std::optional<SpectralPeak> peakWithin(const ChannelSpectrum &spectrum, double lowHertz, double highHertz)
{
    if (spectrum.peak && spectrum.peak->hertz >= lowHertz && spectrum.peak->hertz <= highHertz)
        return spectrum.peak;
    const std::vector<double> &levels = spectrum.dbfs;
    if (spectrum.binHertz <= 0 || levels.size() < 2)
        return std::nullopt;
    // Bin k stands for k * binHertz, so rounding the low limit up and the high one down keeps only
    // bins inside the range: with 500 Hz bins, 1000 to 20000 Hz gives first 2 and end 41
    // (exclusive).
    const auto first = std::size_t(std::max(1.0, std::ceil(lowHertz / spectrum.binHertz)));
    const auto end = std::min(levels.size(), std::size_t(std::max(0.0, std::floor(highHertz / spectrum.binHertz))) + 1);
    // Also catches a reversed range, so lowHertz <= highHertz holds for the clamp at the end.
    if (first >= end)
        return std::nullopt;
    const auto largest = std::size_t(std::max_element(levels.begin() + std::ptrdiff_t(first),
                                                      levels.begin() + std::ptrdiff_t(end))
                                     - levels.begin());
    double offset = 0;
    double level = levels[largest];
    // Both neighbours must exist, and bin 1 is left unrefined because its lower neighbour is the 0
    // Hz bin.
    if (largest > 1 && largest + 1 < levels.size()) {
        const double before = levels[largest - 1], after = levels[largest + 1];
        const double curvature = before - 2 * level + after;
        // Only a bin that stands above both neighbours is a peak to place between them; one
        // on a slope at the range's edge stays where it is.
        if (before <= level && after <= level && curvature < 0) {
            // Levels -8, -2, -4 give curvature -8, offset 0.25 bin and a vertex level of -1.75.
            offset = std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5);
            level -= 0.25 * (before - after) * offset;
        }
    }
    // The offset can carry the vertex up to half a bin past a limit, so the result is held inside
    // the range.
    const double hertz = std::clamp((double(largest) + offset) * spectrum.binHertz, lowHertz, highHertz);
    return SpectralPeak{hertz, level};
}

} // namespace measure
