// Pendra: the control panel of the VARO I/O board on COM1 or COM2.
#include "AppIcon.h"
#include "FontConfiguration.h"
#include "Fonts.h"
#include "PortChoices.h"
#include "ProgramSettings.h"
#include "SerialPort.h"
#include "SessionBus.h"
#include "Termination.h"
#include "Translations.h"
#include "VaroWindow.h"
#include "WholeCaptions.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ui::startReadingFontConfiguration();
    ui::markMissingSessionBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pendra"));
    ui::useProgramSettings();
    // COM1 and COM2 as chosen under "Ports…", before the window opens its port.
    ui::useRememberedPorts();
    ui::substituteDesignFonts();
    ui::useWholeCaptions();
    ui::useWindowLanguage(portadvice::Language::English);
    ui::setAppIconOnceRunning(QStringLiteral(":/icons/pendra"));
    QApplication::setDesktopFileName(QStringLiteral("pendra"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    // The window opens the port while it is built, before it shows.
    pendra::VARO window(port);
    window.show();
    return ui::execUntilClosed(app);
}
