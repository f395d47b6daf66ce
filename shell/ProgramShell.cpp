#include "shell/ProgramShell.h"

#include "portui/PortChoices.h"
#include "serial/SerialPort.h"
#include "shell/AppIcon.h"
#include "shell/FontConfiguration.h"
#include "shell/ProgramSettings.h"
#include "shell/SessionBus.h"
#include "shell/Termination.h"
#include "shell/Translations.h"
#include "widgets/Fonts.h"
#include "widgets/WholeCaptions.h"

#include <QApplication>
#include <QWidget>

namespace shell {

int run(int &argc, char **argv, const ProgramFacts &facts, const MakeWindow &makeWindow)
{
    // Both before the application exists: the one is read while it connects to the display,
    // the other keeps its first text from launching a bus daemon.
    ui::startReadingFontConfiguration();
    ui::markMissingSessionBus();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(facts.name));
    ui::useProgramSettings();
    // COM1 and COM2 as chosen under "Ports…", before the window opens its port.
    ui::useRememberedPorts();
    ui::substituteDesignFonts();
    ui::useWholeCaptions();
    ui::useWindowLanguage(facts.language);
    const QString program = QString::fromLatin1(facts.program);
    ui::setAppIconOnceRunning(QStringLiteral(":/icons/") + program);
    QApplication::setDesktopFileName(program);
    ui::closeWindowsOnTermination();
    SerialPort port;
    // The port opens while the window is built, before it shows; a box about it comes first.
    const std::unique_ptr<QWidget> window = makeWindow(port);
    window->show();
    return ui::execUntilClosed(application);
}

} // namespace shell
