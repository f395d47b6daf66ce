// Goes through "Ports…" as a user does: opens the dialog from its menu entry, types a
// device for COMn and confirms. Returns whether the dialog came.
#pragma once

#include "portui/PortsDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace ui {

inline bool choosePort(QAction &portsAction, int portNumber, const QString &device)
{
    bool chosen = false;
    QTimer chooser;
    // The dialog runs its own event loop: the timer reaches it there.
    chooser.callOnTimeout([&] {
        auto *dialog = dynamic_cast<PortsDialog *>(QApplication::activeModalWidget());
        if (!dialog || chosen)
            return;
        chosen = true;
        dialog->deviceField(portNumber).setCurrentText(device);
        dialog->accept();
    });
    chooser.start(10);
    portsAction.trigger();
    return chosen;
}

} // namespace ui
