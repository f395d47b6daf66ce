#include "Arrow.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>

namespace ui {

QPixmap arrowPixmap(ArrowDirection direction)
{
    QPixmap pixmap(kArrowSize, kArrowSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Two colours only: no antialiased edge pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (direction == ArrowDirection::Down)
        painter.setTransform(QTransform(1, 0, 0, -1, 0, kArrowSize));
    // Head from the tip at the top down to row 10, shaft down to row 18.
    painter.drawPolygon(QPolygon({{10, 1}, {18, 10}, {2, 10}}));
    painter.drawRect(8, 10, 4, 8);
    return pixmap;
}

QIcon arrowIcon(ArrowDirection direction)
{
    return QIcon(arrowPixmap(direction));
}

} // namespace ui
