#include "widgets/Guard.h"

#include "widgets/Messages.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>

#include <exception>

namespace ui {
namespace {

// A scroll bar's arrow or page area, a slider, or a button with auto-repeat held down
// steps on by its own timer, also while the box's event loop runs, and each step would
// run the failing handler again. A release ends the press; a control not pressed ignores
// it. The button is only set up again, so that no click comes of it.
void releaseRepeatingControls()
{
    const QPointF outside(-1, -1);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
            QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(slider, &release);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->autoRepeat() && button->isDown())
                button->setDown(false);
        }
    }
}

// One user action, one box: while the error box is open, further failures (a control
// that repeats, a timer that ticks) show none, and the first box keeps its text.
void reportFailure(const QString &text)
{
    if (errorOpen())
        return;
    releaseRepeatingControls();
    showError(text);
}

} // namespace

bool guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        reportFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Unbekannter Fehler."));
    }
    return false;
}

} // namespace ui
