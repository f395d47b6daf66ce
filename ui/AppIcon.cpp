#include "AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ui {

QIcon appIcon(const QString &svgResource)
{
    // Drawn here rather than left to Qt's SVG icon plugin, so that the program links the
    // SVG library and no plugin can be missing at run time.
    QSvgRenderer renderer(svgResource);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ui
