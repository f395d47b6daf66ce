/*
 * Swaps "MS Sans Serif" for "Arial" where it is not installed; other families pass unchanged.
 */
#include "Fonts.h"

#include <QFontDatabase>

namespace ui {

QString fontFamily(const QString &family)
{
    if (family == QLatin1String("MS Sans Serif") && !QFontDatabase::hasFamily(family))
        return QStringLiteral("Arial");
    return family;
}

} // namespace ui
