#include "widgets/ArrowIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace ui {

QIcon arrowIcon(ArrowDirection direction)
{
    QPixmap picture(kArrowIconSize, kArrowIconSize);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // An upward arrow: head in the top half, shaft below; mirrored for downward.
        QPolygon arrow({{10, 1}, {18, 10}, {13, 10}, {13, 19}, {7, 19}, {7, 10}, {2, 10}});
        if (direction == ArrowDirection::Down)
            for (QPoint &point : arrow)
                point.setY(kArrowIconSize - point.y());
        painter.drawPolygon(arrow);
    }
    return QIcon(picture);
}

} // namespace ui
