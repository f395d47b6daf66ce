/*
 * Paints the scope area: a grid on a filled background and one polyline per channel. The
 * background covers the whole area, so drawGraticule has to run before the traces.
 */
#include "borvis/display/Drawing.h"

#include "borvis/display/Geometry.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"

namespace borvis {

void drawGraticule(ui::PaintBox &box)
{
    box.setPenColor(ui::kBlack);
    box.setBrushColor(ui::kCream);
    box.rectangle(0, 0, kAreaWidth, kAreaHeight);
    box.setPenColor(ui::kLime);
    // The bound is inclusive so that the closing line is drawn too: n rows need n + 1 lines.
    for (int row = 0; row <= kRows; ++row) {
        box.moveTo(0, row * kRowHeight);
        box.lineTo(kAreaWidth, row * kRowHeight);
    }
    for (int column = 0; column <= kColumns; ++column) {
        box.moveTo(column * kColumnWidth, 0);
        box.lineTo(column * kColumnWidth, kAreaHeight);
    }
}

void drawTraceA(ui::PaintBox &box, QColor pen, const Samples &samples, int zeroLine)
{
    box.setPenColor(pen);
    // Trace A starts on its zero line at the left edge and leaves out sample 0.
    box.moveTo(0, zeroLine);
    for (int i = 1; i < kSamplesPerChannel; ++i)
        box.lineTo(traceAX(i), sampleRow(zeroLine, samples[i]));
}

void drawTraceB(ui::PaintBox &box, QColor pen, const Samples &samples, int zeroLine)
{
    box.setPenColor(pen);
    // Trace B starts in the bottom left corner and does draw sample 0, so its first stroke comes
    // from there whatever the zero line is.
    box.moveTo(0, kAreaHeight);
    for (int i = 0; i < kSamplesPerChannel; ++i)
        box.lineTo(traceBX(i), sampleRow(zeroLine, samples[i]));
}

} // namespace borvis
