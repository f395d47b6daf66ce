/*
 * Paints the grid and the sample curves into a PaintBox; pixel rows come from traceRow, and sample
 * indices are range-checked before use.
 */
#include "tarnel/display/Drawing.h"

#include "tarnel/display/Geometry.h"
#include "widgets/Colors.h"
#include "widgets/NumberField.h"
#include "widgets/PaintBox.h"

namespace tarnel {
namespace {

// The element at `index`, with the index checked against the record's bounds.
int sampleAt(const Samples &samples, long long index)
{
    return samples[std::size_t(ui::requireRange(index, 0, kSamplesPerChannel - 1))];
}

} // namespace

void drawGraticule(ui::PaintBox &box, int spacing)
{
    box.setPenColor(ui::kBlack);
    box.setBrushColor(ui::kCream);
    box.rectangle(0, 0, kAreaWidth, kAreaHeight);
    box.setPenColor(ui::kLime);
    for (int k = 0; k < kHorizontalLines; ++k) {
        box.moveTo(0, kDivisionHeight * k);
        box.lineTo(kAreaWidth, kDivisionHeight * k);
    }
    // At spacing 16 the last line lands at 496; at 25 it would be at 775, past the area.
    for (int k = 0; k < kVerticalLines; ++k) {
        box.moveTo(spacing * k, 0);
        box.lineTo(spacing * k, kAreaHeight);
    }
}

void drawTrace(ui::PaintBox &box, QColor pen, const Samples &samples, int start, int offset)
{
    box.setPenColor(pen);
    // Column 0 repeats the first sample, so the line starts flat. The 64-bit sum lets an oversized
    // start reach the range check instead of overflowing.
    box.moveTo(0, traceRow(offset, sampleAt(samples, start + 1LL)));
    for (int i = 1; i <= kWindowSamples; ++i)
        box.lineTo(i, traceRow(offset, sampleAt(samples, start + (long long)i)));
}

} // namespace tarnel
