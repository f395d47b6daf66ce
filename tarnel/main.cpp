// The Tarnel scope program: one window on one serial port.
#include "AppIcon.h"
#include "Fonts.h"
#include "SerialPort.h"
#include "TForm1.h"
#include "Termination.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    ui::substituteDesignFonts();
    ui::useWindowLanguage(portadvice::Language::German);
    QApplication::setWindowIcon(ui::appIcon(QStringLiteral(":/icons/tarnel.svg")));
    QApplication::setDesktopFileName(QStringLiteral("tarnel"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    tarnel::TForm1 form(port);
    form.show();
    return ui::execUntilClosed(application);
}
