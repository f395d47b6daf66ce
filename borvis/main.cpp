// Borvis: the two-channel scope program. One window on one serial port; the window opens
// the port itself and the program closes nothing of its own at the end.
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Borvis"));
    ui::useProgramSettings();
    // COM1 and COM2 as chosen under "Ports…", before the window opens its port.
    ui::useRememberedPorts();
    ui::substituteDesignFonts();
    ui::useWholeCaptions();
    ui::useWindowLanguage(portadvice::Language::German);
    ui::setAppIconOnceRunning(QStringLiteral(":/icons/borvis"));
    QApplication::setDesktopFileName(QStringLiteral("borvis"));
    ui::closeWindowsOnTermination();
    SerialPort port;
    borvis::TForm1 form(port);
    form.show();
    return ui::execUntilClosed(app);
}
