/*
 * Paints the XY picture in layers: the cleared box, the grid, the trace, and last the labels with
 * an optional message on top. Grid lines, labels and dots share columnOfA and rowOfB, so a sample
 * value falls on the same pixel in each layer. The trace uses the box's pen position, while the
 * texts need a QPainter.
 */
#include "scopewindow/XyPlot.h"

#include "widgets/Colors.h"
#include "widgets/PaintBox.h"
#include "widgets/PlotText.h"

#include <QPainter>

#include <algorithm>

namespace ui::xyplot {
namespace {

constexpr int kTextMargin = 4;
constexpr int kNoData = -1;

void drawGrid(PaintBox &box)
{
    box.setPenColor(kBlack);
    box.setBrushColor(kCream);
    box.rectangle(kGridLeft, kGridTop, kGridLeft + kGridSize, kGridTop + kGridSize);
    box.setPenColor(kLime);
    // Runs from 32 to 224, seven lines each way. The lines start one pixel inside and stop short
    // of the far edge, which keeps the black border whole.
    for (int units = kUnitsPerLine; units < kGridSize; units += kUnitsPerLine) {
        box.moveTo(columnOfA(units), kGridTop + 1);
        box.lineTo(columnOfA(units), kGridTop + kGridSize - 1);
        box.moveTo(kGridLeft + 1, rowOfB(units));
        box.lineTo(kGridLeft + kGridSize - 1, rowOfB(units));
    }
}

void drawLabels(QPainter &painter)
{
    painter.setPen(kBlack);
    const QFontMetrics metrics = painter.fontMetrics();
    const int below = kGridTop + kGridSize + kTextMargin;
    for (const int units : {0, 128, 255}) {
        const QString label = QString::number(units);
        const int width = metrics.horizontalAdvance(label);
        painter.drawText(columnOfA(units) - width / 2, below + metrics.ascent(), label);
        painter.drawText(QRect(0, rowOfB(units) - metrics.height() / 2, kGridLeft - kTextMargin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.drawText(QRect(kGridLeft, below + metrics.height(), kGridSize, metrics.height()), Qt::AlignHCenter,
                     QStringLiteral("A"));
    // Between the labels 128 and 255, where B's axis has room.
    painter.drawText(QRect(0, rowOfB(192) - metrics.height() / 2, kGridLeft - kTextMargin, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("B"));
}

void drawTrace(PaintBox &box, const Picture &picture)
{
    box.setPenColor(picture.color);
    box.setBrushColor(picture.color);
    // shownSamples gives an empty span for a channel that is too short; the shorter length then
    // leaves the trace undrawn instead of reading past an end.
    const std::size_t count = std::min(picture.a.size(), picture.b.size());
    bool joined = false;   // whether the next dot joins the one before
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t a = picture.a[i], b = picture.b[i];
        if (a == kNoData || b == kNoData) {
            // The next valid pair starts a new line: with a = 10, -1, 12 and b valid throughout,
            // two separate dots appear.
            joined = false;
            continue;
        }
        const int x = columnOfA(a), y = rowOfB(b);
        if (joined)
            box.lineTo(x, y);
        // The dot itself: lineTo leaves out its end point.
        box.rectangle(x, y, x + 1, y + 1);
        // Sets where the next lineTo begins. After a gap nothing else moves the pen to the new
        // start.
        box.moveTo(x, y);
        joined = true;
    }
}

} // namespace

void draw(PaintBox &box, const Picture &picture)
{
    box.clear();
    drawGrid(box);
    drawTrace(box, picture);
    box.paintWith([&](QPainter &painter) {
        drawLabels(painter);
        if (!picture.message.isEmpty())
            drawPatchText(painter, QRect(kGridLeft, kGridTop, kGridSize, kGridSize), Qt::AlignCenter,
                          picture.message, kBlack);
    });
}

} // namespace ui::xyplot
