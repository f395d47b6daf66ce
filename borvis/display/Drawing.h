// The graticule and the two traces, drawn onto the paint box's off-screen image.
#pragma once

#include "borvis/core/Capture.h"

#include <QColor>

namespace ui {
class PaintBox;
}

namespace borvis {

// Black frame filled cream, then lime lines every division. The lines on the top row and
// left column cover the frame there; those at the right and bottom edges fall outside, so
// the frame shows black along the right column and bottom row only.
void drawGraticule(ui::PaintBox &box);

// From the left end of the zero line to sample i at x = 2i for i = 1..450; sample 0 is
// not drawn and the last line ends at x = 900, just past the edge.
void drawTraceA(ui::PaintBox &box, QColor pen, const Samples &samples, int zeroLine);

// From the row just below the area at x = 0 (whatever the offset) to sample i at
// x = 2i + 2 for i = 0..450; the last line, to x = 902, is cut off at the edge.
void drawTraceB(ui::PaintBox &box, QColor pen, const Samples &samples, int zeroLine);

} // namespace borvis
