// The picture of the "Spektrum" window, drawn into a PaintBox: a grid of 13 divisions of
// 10 dB (20 pixels each) from +10 dBFS at the top to -120 dBFS at the bottom, a frequency
// axis from 0 Hz to half the sample rate over 500 columns with lines at round steps, the
// level of each channel in its trace colour from the first bin above 0 Hz on, and above
// the grid the window function on the left and each channel's peak (frequency and level)
// in the top right corner.
//
//   rowOfDbfs(0) -> kPlotTop + 20          columnOfHertz(nyquist, nyquist) -> kPlotLeft + 499
//   gridStepHertz(500'000) -> 50'000       gridStepHertz(150'000) -> 20'000
#pragma once

#include "Fourier.h"

#include <QColor>
#include <QSize>
#include <QString>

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

// Unclamped: levels outside the grid give rows outside it.
int rowOfDbfs(double dbfs);
int columnOfHertz(double hertz, double nyquistHertz);
// Columns beside the grid give the frequency at its nearer edge.
double hertzAtColumn(int column, double nyquistHertz);
// 1, 2 or 5 times a power of ten: the smallest that gives at most ten divisions.
double gridStepHertz(double nyquistHertz);

struct Trace {
    QString name;                           // "A", "B"
    QColor color;
    const measure::ChannelSpectrum *spectrum;
};

struct Picture {
    double nyquistHertz = 0;
    measure::WindowFunction window = measure::kDefaultWindow;
    std::vector<Trace> traces;
    QString message;                        // centred when there is nothing to show
};

void draw(PaintBox &box, const Picture &picture);

} // namespace frequencyplot
} // namespace ui
