// Cosine-sum windows: w[n] = a0 - a1 cos(2πn/N) + a2 cos(4πn/N) - a3 cos(6πn/N).
#include "measure/WindowFunction.h"

#include <array>
#include <cmath>
#include <numbers>

namespace measure {
namespace {

struct WindowInfo {
    WindowFunction window;
    std::string_view name;      // command line
    std::string_view caption;   // windows
    // a0 to a3 as magnitudes; the alternating signs are in windowCoefficients. Each row sums to 1,
    // which makes the cosine windows reach 1 at n = N/2.
    std::array<double, 4> terms;
};

// Blackman-Harris: the four-term form with its lowest side lobe at -92 dB.
constexpr WindowInfo kWindows[] = {
    {WindowFunction::Rect, "rect", "Rechteck", {1, 0, 0, 0}},
    {WindowFunction::Hann, "hann", "Hann", {0.5, 0.5, 0, 0}},
    {WindowFunction::Hamming, "hamming", "Hamming", {0.54, 0.46, 0, 0}},
    {WindowFunction::BlackmanHarris, "blackman-harris", "Blackman-Harris",
     {0.35875, 0.48829, 0.14128, 0.01168}},
};

// A value without a row falls back to the rectangular window, so the returned reference is valid
// for any argument; it points into the static table.
const WindowInfo &info(WindowFunction window)
{
    for (const WindowInfo &entry : kWindows)
        if (entry.window == window)
            return entry;
    return kWindows[0];
}

} // namespace

std::string_view windowName(WindowFunction window)
{
    return info(window).name;
}

std::string_view windowCaption(WindowFunction window)
{
    return info(window).caption;
}

std::optional<WindowFunction> windowFromName(std::string_view name)
{
    // The match is exact and case-sensitive: "hann" is found, the caption "Hann" is not.
    for (const WindowInfo &entry : kWindows)
        if (entry.name == name)
            return entry.window;
    return std::nullopt;
}

std::vector<double> windowCoefficients(WindowFunction window, int count)
{
    const std::array<double, 4> &a = info(window).terms;
    // A zero or negative count gives an empty vector, and the loop below then never divides by it.
    std::vector<double> w(std::size_t(count > 0 ? count : 0));
    for (int n = 0; n < count; ++n) {
        // Dividing by count rather than count - 1 makes the window periodic: for count 4, x is 0,
        // π/2, π and 3π/2, so the closing zero of a Hann window is not repeated.
        const double x = 2 * std::numbers::pi * n / count;
        w[std::size_t(n)] = a[0] - a[1] * std::cos(x) + a[2] * std::cos(2 * x) - a[3] * std::cos(3 * x);
    }
    return w;
}

} // namespace measure
