#include "HistoryTool.h"

#include "Guard.h"
#include "HistoryWindow.h"

#include <QAction>
#include <QPointer>

namespace pendra {

std::function<void(Timestamp)> addHistoryTool(QWidget &panel, const History &history)
{
    auto *action = new QAction(QStringLiteral("History"), &panel);
    action->setObjectName(QStringLiteral("history"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(true);
    auto *window = new HistoryWindow(history, &panel);
    window->onHidden = [action = QPointer<QAction>(action)] {
        if (action)
            action->setChecked(false);
    };
    QObject::connect(action, &QAction::triggered, window, [window, action, &panel] {
        ui::guarded([&] {
            if (window->isVisible()) {
                window->hide();
                return;
            }
            window->placeBeside(panel);
            window->show();
            action->setChecked(true);
        });
    });
    panel.addAction(action);
    // Ctrl+H closes it from the History window too.
    window->addAction(action);
    return [window](Timestamp time) { window->polled(time); };
}

} // namespace pendra
