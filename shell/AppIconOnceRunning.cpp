#include "shell/AppIcon.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace ui {

void setAppIconOnceRunning(const QString &iconFolder)
{
    // When the event loop first goes to wait, the window system has been sent everything
    // before it, the first window's mapping included: the icon follows in the next turn.
    auto *dispatcher = QAbstractEventDispatcher::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto setIcon = [iconFolder] { QApplication::setWindowIcon(appIcon(iconFolder)); };
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp,
                                   [connection, setIcon] {
                                       QObject::disconnect(*connection);
                                       QTimer::singleShot(0, qApp, setIcon);
                                   });
}

} // namespace ui
