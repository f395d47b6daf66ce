#include "widgets/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

QColor hotLight()
{
    // Qt has no hot-tracking role; links are drawn in the desktop's accent for it.
    return QGuiApplication::palette().color(QPalette::Link);
}

} // namespace ui
