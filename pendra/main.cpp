// Pendra: the control panel of the VARO I/O board on COM1 or COM2.
#include "AppIcon.h"
#include "Fonts.h"
#include "SerialPort.h"
#include "Termination.h"
#include "Translations.h"
#include "VaroWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pendra"));
    ui::substituteDesignFonts();
    ui::useWindowLanguage(portadvice::Language::English);
    QApplication::setWindowIcon(ui::appIcon(QStringLiteral(":/icons/pendra.svg")));
    QApplication::setDesktopFileName(QStringLiteral("pendra"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    // The window opens the port while it is built, before it shows.
    pendra::VARO window(port);
    window.show();
    return ui::execUntilClosed(app);
}
