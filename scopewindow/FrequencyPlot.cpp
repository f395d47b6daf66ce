#include "scopewindow/FrequencyPlot.h"

#include "measure/Format.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"
#include "widgets/PlotText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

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

// Whether `hertz` lies on the axis, allowing for rounding at its ends.
bool onAxis(double hertz, const FrequencyAxis &axis)
{
    const double slack = (axis.highHertz - axis.lowHertz) * 1e-9;
    return hertz >= axis.lowHertz - slack && hertz <= axis.highHertz + slack;
}

// The column of `hertz` before rounding; far beside the grid for what lies far off it.
double exactColumn(double hertz, const FrequencyAxis &axis)
{
    constexpr double kFarOff = 1e6;
    double position = 0;
    if (axis.logarithmic)
        position = hertz > 0 ? std::log(hertz / axis.lowHertz) / std::log(axis.highHertz / axis.lowHertz) : -kFarOff;
    else
        position = (hertz - axis.lowHertz) / (axis.highHertz - axis.lowHertz);
    return kPlotLeft + std::clamp(position, -kFarOff, kFarOff) * (kPlotWidth - 1);
}

void drawGrid(PaintBox &box, const FrequencyAxis &axis)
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
    if (!axis.valid())
        return;
    for (const double hertz : gridHertz(axis)) {
        const int x = columnOfHertz(hertz, axis);
        if (x <= kPlotLeft || x >= kPlotRight - 1)
            continue;   // the frame is there
        box.moveTo(x, kPlotTop + 1);
        box.lineTo(x, kPlotBottom);
    }
}

void drawLabels(QPainter &painter, const FrequencyAxis &axis)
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
    if (!axis.valid())
        return;
    const bool kilo = axis.highHertz >= 1000;
    const int top = kPlotBottom + kTextMargin;
    int freeFrom = 0;   // labels that would overlap the one before are left out
    for (const double hertz : labelHertz(axis)) {
        const int x = columnOfHertz(hertz, axis);
        const QString label = axisNumber(kilo ? hertz / 1000 : hertz);
        const int width = metrics.horizontalAdvance(label);
        const int left = std::clamp(x - width / 2, 0, kImageSize.width() - width);
        if (left < freeFrom)
            continue;
        painter.drawText(left, top + metrics.ascent(), label);
        freeFrom = left + width + kTextMargin;
    }
    const QString unit = kilo ? QStringLiteral("kHz") : QStringLiteral("Hz");
    painter.drawText(QRect(kPlotLeft, top + metrics.height(), kPlotWidth, metrics.height()),
                     Qt::AlignRight, unit);
}

void drawTrace(PaintBox &box, const Trace &trace, const FrequencyAxis &axis)
{
    const std::vector<double> &levels = trace.spectrum->dbfs;
    box.setPenColor(trace.color);
    // Levels beyond the grid lie on its edge, so that the trace stays inside the frame.
    const auto point = [&](std::size_t bin) {
        return QPointF(exactColumn(double(bin) * trace.spectrum->binHertz, axis),
                       std::clamp(rowOfDbfs(levels[bin]), kPlotTop, kPlotBottom));
    };
    const auto rounded = [](QPointF p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); };
    const double left = kPlotLeft, right = kPlotRight - 1;
    // Where the line through a and b crosses column x.
    const auto at = [](QPointF a, QPointF b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    // Bin 0 holds nothing once the mean is removed; the trace starts at the first bin, and
    // each line between two bins is cut where it leaves the grid's columns.
    std::optional<QPoint> end;
    for (std::size_t bin = 2; bin < levels.size(); ++bin) {
        QPointF from = point(bin - 1), to = point(bin);
        if (to.x() < left || from.x() > right)
            continue;
        if (from.x() < left)
            from = at(from, to, left);
        if (to.x() > right)
            to = at(from, to, right);
        if (end != rounded(from))
            box.moveTo(rounded(from).x(), rounded(from).y());
        end = rounded(to);
        box.lineTo(end->x(), end->y());
    }
    if (levels.size() == 2 && onAxis(trace.spectrum->binHertz, axis))
        end = rounded(point(1));
    if (end) {
        // lineTo leaves out the end point; the last one gets its pixel too.
        box.setBrushColor(trace.color);
        box.rectangle(end->x(), end->y(), end->x() + 1, end->y() + 1);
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
    int right = line.right();
    for (auto trace = picture.traces.rbegin(); trace != picture.traces.rend(); ++trace) {
        const auto &peak = trace->peak;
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

int rowOfDbfs(double dbfs)
{
    return kPlotTop + int(std::lround((kTopDbfs - dbfs) * kPixelsPerDivision / kDbPerDivision));
}

int columnOfHertz(double hertz, const FrequencyAxis &axis)
{
    return int(std::lround(exactColumn(hertz, axis)));
}

double hertzAtColumn(int column, const FrequencyAxis &axis)
{
    const int inside = std::clamp(column, kPlotLeft, kPlotLeft + kPlotWidth - 1);
    const double position = double(inside - kPlotLeft) / (kPlotWidth - 1);
    if (axis.logarithmic)
        return axis.lowHertz * std::pow(axis.highHertz / axis.lowHertz, position);
    return axis.lowHertz + position * (axis.highHertz - axis.lowHertz);
}

double gridStepHertz(double spanHertz)
{
    const double least = spanHertz / 10;
    const double decade = std::pow(10, std::floor(std::log10(least)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * decade >= least * (1 - 1e-9))
            return factor * decade;
    return 10 * decade;
}

namespace {

// A logarithmic axis of less than a decade has too few of 1, 2 and 5 to read it by: its
// lines and labels are the round steps of an even one, placed on the logarithmic scale.
bool byDecades(const FrequencyAxis &axis)
{
    return axis.logarithmic && axis.highHertz >= 10 * axis.lowHertz;
}

std::vector<double> evenSteps(const FrequencyAxis &axis)
{
    std::vector<double> steps;
    const double step = gridStepHertz(axis.highHertz - axis.lowHertz);
    for (double m = std::ceil(axis.lowHertz / step - 1e-9); m * step <= axis.highHertz * (1 + 1e-12); ++m)
        steps.push_back(m * step + 0.0);   // + 0.0: no "-0" where m is -0
    return steps;
}

// 1, 2 and 5 of every decade on the axis; only 1 when `ones`.
std::vector<double> decadeSteps(const FrequencyAxis &axis, bool ones)
{
    std::vector<double> steps;
    for (double decade = std::pow(10, std::floor(std::log10(axis.lowHertz))); decade <= axis.highHertz; decade *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (ones && factor != 1.0)
                continue;
            if (onAxis(factor * decade, axis))
                steps.push_back(factor * decade);
        }
    return steps;
}

} // namespace

std::vector<double> gridHertz(const FrequencyAxis &axis)
{
    return byDecades(axis) ? decadeSteps(axis, false) : evenSteps(axis);
}

std::vector<double> labelHertz(const FrequencyAxis &axis)
{
    if (!byDecades(axis))
        return evenSteps(axis);
    // Over a few decades 2 and 5 are named too; over more, the decades alone.
    return decadeSteps(axis, axis.highHertz > 1000 * axis.lowHertz);
}

void draw(PaintBox &box, const Picture &picture)
{
    box.clear();
    drawGrid(box, picture.axis);
    if (picture.axis.valid())
        for (const Trace &trace : picture.traces)
            drawTrace(box, trace, picture.axis);
    box.paintWith([&](QPainter &painter) {
        drawLabels(painter, picture.axis);
        drawHeader(painter, picture);
        if (!picture.message.isEmpty())
            drawPatchText(painter, QRect(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight).adjusted(20, 0, -20, 0),
                          Qt::AlignCenter | Qt::TextWordWrap, picture.message, kBlack);
    });
}

} // namespace ui::frequencyplot
