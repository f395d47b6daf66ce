/*
 * Hands each message to the current presenter and counts the open boxes by kind. Both show calls
 * go through present(), which raises a count until the presenter returns; messageOpen() and
 * errorOpen() read those counts from handlers or timers that run in the meantime. The counts are
 * plain globals without locking.
 */
#include "widgets/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

class ModalBoxPresenter : public MessagePresenter {
public:
    void present(MessageIcon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                        title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
};

ModalBoxPresenter g_modalBox;
MessagePresenter *g_presenter = &g_modalBox;
int g_openBoxes = 0;
int g_openErrorBoxes = 0;

void present(MessageIcon icon, const QString &text)
{
    // A reference, so that Closed lowers the same counter that was raised. With two plain boxes
    // nested, closing the inner one leaves 1.
    int &count = icon == MessageIcon::Stop ? g_openErrorBoxes : g_openBoxes;
    ++count;
    // Keep the count right even if a presenter throws.
    struct Closed {
        int &count;
        ~Closed() { --count; }
    } closed{count};
    g_presenter->present(icon, QApplication::applicationName(), text);
}

} // namespace

void showMessage(const QString &text)
{
    present(MessageIcon::None, text);
}

void showError(const QString &text)
{
    present(MessageIcon::Stop, text);
}

bool messageOpen()
{
    return g_openBoxes > 0 || g_openErrorBoxes > 0;
}

bool errorOpen()
{
    return g_openErrorBoxes > 0;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    g_presenter = presenter ? presenter : &g_modalBox;
}

} // namespace ui
