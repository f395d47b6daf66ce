#include "AppIcon.h"

#include <QApplication>
#include <QTimer>

namespace ui {

void setAppIconOnceRunning(const QString &svgResource)
{
    QTimer::singleShot(0, qApp, [svgResource] { QApplication::setWindowIcon(appIcon(svgResource)); });
}

} // namespace ui
