#include "widgets/ToolWindow.h"

#include "widgets/FreePlace.h"
#include "widgets/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>


namespace ui {
namespace {

const QString kOpenKey = QStringLiteral("toolWindows/open");

QString placeKey(const QString &name)
{
    return QStringLiteral("toolWindows/%1/place").arg(name);
}

// The frame around a window's client area: the main window's where the window system has
// told it, else the classic one, so that a window placed before the frames are known still
// keeps clear of its neighbours.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    if (!margins.isNull())
        return margins;
    return {kFrameBorderPx, kFrameBorderPx + kCaptionBarPx, kFrameBorderPx, kFrameBorderPx};
}

// Watches the main window for its first showing; the reopening waits for the event loop,
// after everything its start-up shows.
class ReopenAfterStart : public QObject {
public:
    ReopenAfterStart(QWidget &mainWindow, const QList<QAction *> &toggles)
        : QObject(&mainWindow)
    {
        for (QAction *toggle : toggles)
            m_toggles << toggle;
        mainWindow.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { reopen(); });
        }
        return false;
    }

private:
    void reopen()
    {
        const QStringList open = QSettings().value(kOpenKey).toStringList();
        for (const QPointer<QAction> &toggle : m_toggles)
            if (toggle && open.contains(toggle->objectName()) && !toggle->isChecked())
                toggle->trigger();
        deleteLater();
    }

    QList<QPointer<QAction>> m_toggles;
};

} // namespace

ToolWindow::ToolWindow(QWidget *mainWindow, const QString &name)
    : QWidget(mainWindow, Qt::Tool), m_mainWindow(*mainWindow)
{
    setObjectName(name);
    setWindowTitle(name);
    // Opening it leaves the keyboard with the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A window takes the application's font, not its parent's: the main window's face in
    // the application's size, so that it reads as part of that window (on Windows the
    // application's face is the desktop's, a serif one under Wine).
    QFont face = QApplication::font();
    face.setFamily(mainWindow->font().family());
    setFont(face);
}

void ToolWindow::open()
{
    place();
    show();
}

QSize ToolWindow::frameSize() const
{
    if (m_shownBefore)
        return frameGeometry().size();
    const QSize client = testAttribute(Qt::WA_Resized) ? size() : sizeHint().expandedTo(minimumSizeHint());
    return client.grownBy(frameMargins(m_mainWindow));
}

void ToolWindow::place()
{
    const QScreen *screen = m_mainWindow.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect main = m_mainWindow.frameGeometry();
    std::vector<QRect> taken;
    // The class has no meta-object of its own, so the children are told apart by their type.
    for (const QObject *child : m_mainWindow.children()) {
        const auto *other = dynamic_cast<const ToolWindow *>(child);
        if (other && other != this && other->isVisible())
            taken.push_back(other->frameGeometry());
    }
    const QSize size = frameSize();

    const QVariant remembered = QSettings().value(placeKey(objectName()));
    if (remembered.canConvert<QPoint>() && isFree(QRect(remembered.toPoint(), size), main, taken, available)) {
        move(remembered.toPoint());
        return;
    }
    // Larger than the screen: its top left corner at least is on it.
    move(freePlace(main, taken, size, available).value_or(available.topLeft()));
}

void ToolWindow::rememberPlace() const
{
    QSettings().setValue(placeKey(objectName()), pos());
}

void ToolWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shownBefore = true;
    rememberPlace();
    refresh();
}

void ToolWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (onHidden)
        onHidden();
}

void ToolWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Where the user moves it, it opens next time.
    if (isVisible())
        rememberPlace();
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The window system's close comes from the user's click; the program's end closes its
    // windows itself, and they are open again at the next start.
    if (event->spontaneous() && onClosedByUser)
        onClosedByUser();
}

void rememberOpen(const QAction &toggle, bool open)
{
    QSettings settings;
    QStringList names = settings.value(kOpenKey).toStringList();
    names.removeAll(toggle.objectName());
    if (open)
        names << toggle.objectName();
    settings.setValue(kOpenKey, names);
}

void reopenAfterStart(QWidget &mainWindow, const QList<QAction *> &toggles)
{
    new ReopenAfterStart(mainWindow, toggles);
}

} // namespace ui
