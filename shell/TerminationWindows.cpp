// Ending a window program cleanly on Windows. The system asks a program with windows to end
// through them: a close asked of a window (as taskkill does) arrives as its close event
// anyway, and before a session ends (log off, shut down) every program is asked whether it
// may: then the windows are closed here, as if the user had closed them.
#include "shell/Termination.h"

#include <QApplication>
#include <QSessionManager>

namespace ui {

void closeWindowsOnTermination()
{
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager &) { QApplication::closeAllWindows(); });
}

int execUntilClosed(QApplication &application)
{
    return application.exec();
}

} // namespace ui
