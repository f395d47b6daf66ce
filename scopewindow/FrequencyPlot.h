// The picture of the "Spektrum" window, drawn into a PaintBox: a grid of 13 divisions of
// 10 dB (20 pixels each) from +10 dBFS at the top to -120 dBFS at the bottom, a frequency
// axis over 500 columns (the whole spectrum from 0 Hz to half the sample rate, or a part
// of it; evenly spaced with lines at round steps, or logarithmic with lines at 1, 2 and 5
// of each decade), the level of each channel in its trace colour from the first bin above
// 0 Hz on, cut at the grid's edges, and above the grid the window function on the left and
// each channel's peak within the axis (frequency and level) in the top right corner.
//
//   rowOfDbfs(0) -> kPlotTop + 20          columnOfHertz(nyquist, {0, nyquist}) -> kPlotLeft + 499
//   gridStepHertz(500'000) -> 50'000       gridStepHertz(150'000) -> 20'000
//   columnOfHertz(100, {10, 1000, true}) -> kPlotLeft + 250 (half-way in decades)
#pragma once

#include "measure/Fourier.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace ui {

class PaintBox;

namespace frequencyplot {

inline constexpr int kPlotLeft = 46;
inline constexpr int kPlotTop = 24;           // under the line of the window and the peaks
inline constexpr int kPlotWidth = 500;
inline constexpr int kDivisions = 13;
inline constexpr int kPixelsPerDivision = 20;
inline constexpr int kPlotHeight = kDivisions * kPixelsPerDivision;   // rows kPlotTop .. + 260
inline constexpr double kTopDbfs = 10;
inline constexpr double kDbPerDivision = 10;
inline constexpr QSize kImageSize{kPlotLeft + kPlotWidth + 14, kPlotTop + kPlotHeight + 34};

// The frequencies across the grid's columns, from lowHertz at the first to highHertz at the
// last; a logarithmic axis needs lowHertz above 0.
struct FrequencyAxis {
    double lowHertz = 0;
    double highHertz = 0;
    bool logarithmic = false;

    bool valid() const { return highHertz > lowHertz && (!logarithmic || lowHertz > 0); }
};

// Unclamped: levels outside the grid give rows outside it.
int rowOfDbfs(double dbfs);
// Unclamped: frequencies outside the axis give columns beside the grid. Frequencies at or
// below 0 Hz on a logarithmic axis lie left of it.
int columnOfHertz(double hertz, const FrequencyAxis &axis);
// Columns beside the grid give the frequency at its nearer edge.
double hertzAtColumn(int column, const FrequencyAxis &axis);
// 1, 2 or 5 times a power of ten: the smallest that gives at most ten divisions of `span`.
double gridStepHertz(double spanHertz);
// The frequencies of the axis's vertical lines, from low to high, and of its labels.
std::vector<double> gridHertz(const FrequencyAxis &axis);
std::vector<double> labelHertz(const FrequencyAxis &axis);

struct Trace {
    QString name;                           // "A", "B"
    QColor color;
    const measure::ChannelSpectrum *spectrum;
    std::optional<measure::SpectralPeak> peak;   // the largest within the axis
};

struct Picture {
    FrequencyAxis axis;
    measure::WindowFunction window = measure::kDefaultWindow;
    std::vector<Trace> traces;
    QString message;                        // centred when there is nothing to show
};

void draw(PaintBox &box, const Picture &picture);

} // namespace frequencyplot
} // namespace ui
