/*
 * Puts a checkable action on the panel that shows or hides a history window, and hands back a
 * callback that feeds poll times to it. The click handler and the callback share one HistoryTool
 * through a shared_ptr, so it lives as long as either of them. A poll that comes before the window
 * exists is kept in lastPoll and passed on when the window is built.
 */
#include "pendra/window/HistoryTool.h"

#include "pendra/window/HistoryWindow.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QPointer>

#include <memory>
#include <optional>

namespace pendra {

namespace {

// The window, built when it is first opened: the panel opens faster without it.
struct HistoryTool {
    QWidget &panel;
    const History &history;
    QAction &action;
    QPointer<HistoryWindow> window;
    std::optional<Timestamp> lastPoll;

    HistoryWindow &shown()
    {
        // Null on the first call, and again if Qt has destroyed the window since; a new one then
        // gets its own hooks.
        if (!window) {
            window = new HistoryWindow(history, &panel);
            window->onHidden = [action = QPointer<QAction>(&action)] {
                if (action)
                    action->setChecked(false);
            };
            window->onClosedByUser = [action = QPointer<QAction>(&action)] {
                if (action)
                    ui::rememberOpen(*action, false);
            };
            // Ctrl+H closes it from the History window too.
            window->addAction(&action);
            if (lastPoll)
                window->polled(*lastPoll);
        }
        return *window;
    }
};

} // namespace

std::function<void(Timestamp)> addHistoryTool(QWidget &panel, const History &history)
{
    auto *action = new QAction(QStringLiteral("History"), &panel);
    action->setObjectName(QStringLiteral("history"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(true);
    auto tool = std::make_shared<HistoryTool>(HistoryTool{panel, history, *action, {}, {}});
    QObject::connect(action, &QAction::triggered, &panel, [tool] {
        ui::guarded([&] {
            HistoryWindow &window = tool->shown();
            if (window.isVisible()) {
                window.hide();
                ui::rememberOpen(tool->action, false);
                return;
            }
            window.open();
            // Triggering a checkable action has already flipped its check mark, so the mark is set
            // here to match the window.
            tool->action.setChecked(true);
            ui::rememberOpen(tool->action, true);
        });
    });
    panel.addAction(action);
    ui::reopenAfterStart(panel, {action});
    return [tool](Timestamp time) {
        tool->lastPoll = time;
        if (tool->window)
            tool->window->polled(time);
    };
}

} // namespace pendra
