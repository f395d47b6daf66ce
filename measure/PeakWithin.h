// The largest component of a spectrum within a range of frequencies, for a view of part of
// it:
//
//   peakWithin(spectrum, 1000, 20'000) -> the spectrum's own refined peak when it lies in
//       the range; else the largest bin in it (0 Hz aside), a local maximum placed between
//       its neighbours by the parabola through the three levels; nullopt when no bin lies
//       in the range.
#pragma once

#include "measure/Fourier.h"

#include <optional>

namespace measure {

std::optional<SpectralPeak> peakWithin(const ChannelSpectrum &spectrum, double lowHertz, double highHertz);

} // namespace measure
