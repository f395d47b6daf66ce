// The graticule and the traces of the scroll window, drawn onto the paint box's image.
#pragma once

#include "tarnel/core/Capture.h"

#include <QColor>

namespace ui {
class PaintBox;
}

namespace tarnel {

// Black frame filled cream, lime lines every 26 pixels down and every `spacing` pixels
// across; lines beyond the right edge are cut off.
void drawGraticule(ui::PaintBox &box, int spacing);

// The polyline of samples start + 1 .. start + 500 of a channel whose zero line lies
// `offset` pixels above the bottom: from the left edge level with the first of them, then
// one vertex per column x = 1 .. 500 (the last on the cut edge). Throws ui::RangeError for
// a start that would reach past the record and ui::OverflowError for a row beyond int.
void drawTrace(ui::PaintBox &box, QColor pen, const Samples &samples, int start, int offset);

} // namespace tarnel
