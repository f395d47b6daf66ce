#include "ToolWindow.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace ui {
namespace {

constexpr int kGapToScope = 8;

} // namespace

ToolWindow::ToolWindow(QWidget *scope, const QString &name) : QWidget(scope, Qt::Tool)
{
    setObjectName(name);
    setWindowTitle(name);
    // Opening it leaves the keyboard with the scope.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A window takes the application's font, not its parent's: the scope's face in the
    // application's size, so that it reads as part of the scope (on Windows the
    // application's face is the desktop's, a serif one under Wine).
    QFont face = QApplication::font();
    face.setFamily(scope->font().family());
    setFont(face);
}

void ToolWindow::placeBeside(const QWidget &scope, Place place, const QWidget *after)
{
    const QRect frame = scope.frameGeometry();
    const int right = (after && after->isVisible() ? after->frameGeometry() : frame).right();
    QPoint at = place == Place::Right ? QPoint(right + 1 + kGapToScope, frame.top())
                                      : QPoint(frame.left(), frame.bottom() + 1 + kGapToScope);
    if (const QScreen *screen = scope.screen()) {
        const QRect available = screen->availableGeometry();
        // The size it will open with; a window never shown has no frame yet, so the
        // scope's frame stands in for it.
        const QSize size = sizeHint() + scope.frameGeometry().size() - scope.geometry().size();
        at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - size.width())));
        at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - size.height())));
    }
    move(at);
}

void ToolWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void ToolWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (onHidden)
        onHidden();
}

} // namespace ui
