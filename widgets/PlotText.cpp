/*
 * Measures the text with the area and flags it is drawn with, fills that patch, then draws over
 * it.
 */
#include "widgets/PlotText.h"

#include "widgets/Colors.h"

#include <QPainter>

namespace ui {

void drawPatchText(QPainter &painter, const QRect &area, int flags, const QString &text, QColor color)
{
    const QRect bounds = painter.fontMetrics().boundingRect(area, flags, text).adjusted(-2, 0, 2, 0);
    painter.fillRect(bounds, kCream);
    painter.setPen(color);
    painter.drawText(area, flags, text);
}

} // namespace ui
