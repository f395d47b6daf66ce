/*
 * Sets the process-wide organisation name that default-constructed QSettings objects pick up.
 */
#include "shell/ProgramSettings.h"

#include <QCoreApplication>

namespace ui {

void useProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("boardhost"));
}

} // namespace ui
