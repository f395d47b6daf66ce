// The Tarnel scope program: one window on one serial port.
#include "AppIcon.h"
#include "FontConfiguration.h"
#include "Fonts.h"
#include "PortChoices.h"
#include "ProgramSettings.h"
#include "SerialPort.h"
#include "SessionBus.h"
#include "TForm1.h"
#include "Termination.h"
#include "Translations.h"
#include "WholeCaptions.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ui::startReadingFontConfiguration();
    ui::markMissingSessionBus();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    ui::useProgramSettings();
    // COM1 and COM2 as chosen under "Ports…", before the window opens its port.
    ui::useRememberedPorts();
    ui::substituteDesignFonts();
    ui::useWholeCaptions();
    ui::useWindowLanguage(portadvice::Language::German);
    ui::setAppIconOnceRunning(QStringLiteral(":/icons/tarnel"));
    QApplication::setDesktopFileName(QStringLiteral("tarnel"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    tarnel::TForm1 form(port);
    form.show();
    return ui::execUntilClosed(application);
}
