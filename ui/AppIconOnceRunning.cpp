/*
 * Leaves drawing the icon to the event loop's first turn, keeping a copy of the path because the
 * caller's string may be gone by then.
 */
#include "AppIcon.h"

#include <QApplication>
#include <QTimer>

namespace ui {

void setAppIconOnceRunning(const QString &iconFolder)
{
    QTimer::singleShot(0, qApp, [iconFolder] { QApplication::setWindowIcon(appIcon(iconFolder)); });
}

} // namespace ui
