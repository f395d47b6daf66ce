// Borvis: the two-channel scope program. One window on one serial port; the window opens
// the port itself and the program closes nothing of its own at the end.
#include "AppIcon.h"
#include "Fonts.h"
#include "SerialPort.h"
#include "TForm1.h"
#include "Termination.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Borvis"));
    ui::substituteDesignFonts();
    ui::useWindowLanguage(portadvice::Language::German);
    QApplication::setWindowIcon(ui::appIcon(QStringLiteral(":/icons/borvis.svg")));
    QApplication::setDesktopFileName(QStringLiteral("borvis"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    borvis::TForm1 form(port);
    form.show();
    return ui::execUntilClosed(app);
}
