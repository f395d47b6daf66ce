/*
 * Draws level spectra over a linear frequency axis and converts between plot pixels and their
 * units. draw clears the box, then lays down grid, traces, labels, header and message in that
 * order, so later parts lie over earlier ones. Grid lines, labels and traces get their columns
 * from columnOfHertz and so line up; hertzAtColumn is the way back. A Nyquist frequency of zero or
 * less leaves out the frequency lines and their labels.
 */
#include "FrequencyPlot.h"

#include "Colors.h"
#include "Format.h"
#include "PaintBox.h"
#include "PlotText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui::frequencyplot {
namespace {

constexpr int kPlotRight = kPlotLeft + kPlotWidth;    // one past the last column
constexpr int kPlotBottom = kPlotTop + kPlotHeight;   // the last row
constexpr int kTextMargin = 4;

// A number for an axis label: up to six significant digits, decimal comma, no trailing
// zeros ("0,5", "150").
QString axisNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return QString::fromLatin1(text).replace(QLatin1Char('.'), QLatin1Char(','));
}

// rectangle leaves out its right and bottom edge and lineTo its end point, so the frame covers
// columns kPlotLeft to kPlotRight - 1 and the lime lines stop just inside it.
void drawGrid(PaintBox &box, double nyquistHertz)
{
    box.setPenColor(kBlack);
    box.setBrushColor(kCream);
    box.rectangle(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom + 1);
    box.setPenColor(kLime);
    for (int k = 1; k < kDivisions; ++k) {
        const int y = kPlotTop + k * kPixelsPerDivision;
        box.moveTo(kPlotLeft + 1, y);
        box.lineTo(kPlotRight - 1, y);
    }
    if (nyquistHertz <= 0)
        return;
    const double step = gridStepHertz(nyquistHertz);
    // The strict comparison keeps a line off the frame: at 500 Hz the step is 50 Hz and the lines
    // run from 50 to 450.
    for (int m = 1; m * step < nyquistHertz; ++m) {
        const int x = columnOfHertz(m * step, nyquistHertz);
        box.moveTo(x, kPlotTop + 1);
        box.lineTo(x, kPlotBottom);
    }
}

void drawLabels(QPainter &painter, double nyquistHertz)
{
    painter.setPen(kBlack);
    const QFontMetrics metrics = painter.fontMetrics();
    for (int k = 1; k < kDivisions; k += 2) {
        const int y = kPlotTop + k * kPixelsPerDivision;
        const QRect box(0, y - metrics.height() / 2, kPlotLeft - kTextMargin, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, axisNumber(kTopDbfs - k * kDbPerDivision));
    }
    painter.drawText(QRect(0, kPlotBottom + kTextMargin + metrics.height(), kPlotLeft - kTextMargin,
                           metrics.height()),
                     Qt::AlignRight, QStringLiteral("dBFS"));
    if (nyquistHertz <= 0)
        return;
    const bool kilo = nyquistHertz >= 1000;
    const double step = gridStepHertz(nyquistHertz);
    const int top = kPlotBottom + kTextMargin;
    // Unlike the grid lines, the labels include 0 and the Nyquist frequency itself; the tiny
    // allowance keeps the last one when m * step rounds to just above it.
    for (int m = 0; m * step <= nyquistHertz * (1 + 1e-9); ++m) {
        const int x = columnOfHertz(m * step, nyquistHertz);
        const QString label = axisNumber(kilo ? m * step / 1000 : m * step);
        const int width = metrics.horizontalAdvance(label);
        // Centred under its line, but pushed inward where it would leave the picture at either
        // side.
        painter.drawText(std::clamp(x - width / 2, 0, kImageSize.width() - width), top + metrics.ascent(),
                         label);
    }
    const QString unit = kilo ? QStringLiteral("kHz") : QStringLiteral("Hz");
    painter.drawText(QRect(kPlotLeft, top + metrics.height(), kPlotWidth, metrics.height()),
                     Qt::AlignRight, unit);
}

void drawTrace(PaintBox &box, const Trace &trace, double nyquistHertz)
{
    const std::vector<double> &levels = trace.spectrum->dbfs;
    box.setPenColor(trace.color);
    // Levels beyond the grid lie on its edge, so that the trace stays inside the frame.
    const auto point = [&](std::size_t bin) {
        return QPoint(columnOfHertz(double(bin) * trace.spectrum->binHertz, nyquistHertz),
                      std::clamp(rowOfDbfs(levels[bin]), kPlotTop, kPlotBottom));
    };
    // Bin 0 holds nothing once the mean is removed; the trace starts at the first bin.
    for (std::size_t bin = 1; bin < levels.size(); ++bin) {
        const QPoint p = point(bin);
        if (bin == 1)
            box.moveTo(p.x(), p.y());
        else
            box.lineTo(p.x(), p.y());
    }
    if (levels.size() > 1) {
        // lineTo leaves out the end point; the last bin gets its pixel too.
        const QPoint last = point(levels.size() - 1);
        box.setBrushColor(trace.color);
        box.rectangle(last.x(), last.y(), last.x() + 1, last.y() + 1);
    }
}

// The line above the grid: the window function on the left, the peaks on the right, each
// in its trace's colour.
void drawHeader(QPainter &painter, const Picture &picture)
{
    const QRect line(kPlotLeft, 0, kPlotWidth, kPlotTop - 2);
    const std::string_view caption = measure::windowCaption(picture.window);
    painter.setPen(kBlack);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Fenster: ") + QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    // The peaks are set from the right edge inward, last trace first, so they read in trace order
    // from left to right. right moves by the text's width plus a gap of 12 pixels.
    int right = line.right();
    for (auto trace = picture.traces.rbegin(); trace != picture.traces.rend(); ++trace) {
        const auto &peak = trace->spectrum->peak;
        const QString text = trace->name + QStringLiteral(": ")
                             + (peak ? QString::fromStdString(measure::formatHertz(peak->hertz) + "  "
                                                              + measure::formatDbfs(peak->dbfs))
                                     : QString::fromUtf8(measure::kNoValue));
        painter.setPen(trace->color);
        painter.drawText(QRect(line.left(), line.top(), right - line.left(), line.height()),
                         Qt::AlignRight | Qt::AlignBottom, text);
        right -= painter.fontMetrics().horizontalAdvance(text) + 3 * kTextMargin;
    }
}

} // namespace

// Higher levels get smaller rows, with kTopDbfs at kPlotTop. The result is not limited to the
// plot; drawTrace clamps it.
int rowOfDbfs(double dbfs)
{
    return kPlotTop + int(std::lround((kTopDbfs - dbfs) * kPixelsPerDivision / kDbPerDivision));
}

// Zero lands on kPlotLeft and the Nyquist frequency on the plot's last column, kPlotWidth - 1
// pixels further. nyquistHertz must not be zero.
int columnOfHertz(double hertz, double nyquistHertz)
{
    return kPlotLeft + int(std::lround(hertz / nyquistHertz * (kPlotWidth - 1)));
}

// Columns outside the plot count as its nearest edge, so the result stays between 0 and
// nyquistHertz. A frequency turned into a column and back can differ by about half a column.
double hertzAtColumn(int column, double nyquistHertz)
{
    const int inside = std::clamp(column, kPlotLeft, kPlotLeft + kPlotWidth - 1);
    return double(inside - kPlotLeft) / (kPlotWidth - 1) * nyquistHertz;
}

// Picks the smallest step of 1, 2 or 5 times a power of ten that divides the axis into at most ten
// parts. For 12500 Hz the least step is 1250 and the decade 1000, so factor 2 gives 2000.
// nyquistHertz must be positive for the logarithm.
double gridStepHertz(double nyquistHertz)
{
    const double least = nyquistHertz / 10;
    const double decade = std::pow(10, std::floor(std::log10(least)));
    // The allowance lets a step equal to least pass despite rounding: 500 Hz gives least 50 and
    // the step 50, not 100.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * decade >= least * (1 - 1e-9))
            return factor * decade;
    return 10 * decade;
}

void draw(PaintBox &box, const Picture &picture)
{
    box.clear();
    drawGrid(box, picture.nyquistHertz);
    for (const Trace &trace : picture.traces)
        drawTrace(box, trace, picture.nyquistHertz);
    box.paintWith([&](QPainter &painter) {
        drawLabels(painter, picture.nyquistHertz);
        drawHeader(painter, picture);
        if (!picture.message.isEmpty())
            drawPatchText(painter, QRect(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight), Qt::AlignCenter,
                          picture.message, kBlack);
    });
}

} // namespace ui::frequencyplot
