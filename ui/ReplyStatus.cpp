/*
 * Words a reply's byte counts as a status text; equality is tested first, so 0 of 0 gives none.
 */
#include "ReplyStatus.h"

namespace ui {

QString replyStatusText(int received, int expected)
{
    if (received == expected)
        return {};
    if (received == 0)
        return QStringLiteral("Keine Antwort vom Board");
    return QStringLiteral("Antwort unvollständig: %1 von %2 Bytes").arg(received).arg(expected);
}

} // namespace ui
