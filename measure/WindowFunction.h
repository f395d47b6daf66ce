// The window functions a spectrum is taken with, their names on the command line and in
// the windows, and their coefficients (periodic form, as for spectral analysis).
//
//   windowFromName("blackman-harris") -> WindowFunction::BlackmanHarris
//   windowName(WindowFunction::Rect)  -> "rect"      windowCaption(...) -> "Rechteck"
//   windowCoefficients(Hann, 4)       -> {0, 0.5, 1, 0.5}
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace measure {

enum class WindowFunction { Rect, Hann, Hamming, BlackmanHarris };

inline constexpr WindowFunction kWindowFunctions[] = {
    WindowFunction::Rect, WindowFunction::Hann, WindowFunction::Hamming,
    WindowFunction::BlackmanHarris};
inline constexpr WindowFunction kDefaultWindow = WindowFunction::Hann;

std::string_view windowName(WindowFunction window);
std::string_view windowCaption(WindowFunction window);
std::optional<WindowFunction> windowFromName(std::string_view name);

// w[n] for n = 0 .. count - 1 of the periodic window of length `count`.
std::vector<double> windowCoefficients(WindowFunction window, int count);

} // namespace measure
