/*
 * Turns the verdict on a reply and the name of a device into the German status texts; an empty
 * string means there is nothing to report.
 */
#include "scopewindow/ReplyStatus.h"

namespace ui {

QString replyStatusText(const framing::ReplyVerdict &reply)
{
    if (reply.complete())
        return QString();
    // Reached only when the reply is not complete, so a full count here, say 903 of 903, means
    // surplus bytes.
    if (reply.received == reply.expected)
        return QStringLiteral("Antwort zu lang: Aufnahme vermutlich verschoben");
    if (reply.received == 0)
        return QStringLiteral("Keine Antwort vom Board");
    return QStringLiteral("Antwort unvollständig: %1 von %2 Bytes").arg(reply.received).arg(reply.expected);
}

QString noAnswerText(const std::string &device)
{
    if (device.empty())
        return QStringLiteral("Keine Antwort vom Board: kein Port geöffnet");
    return QStringLiteral("Keine Antwort vom Board an %1").arg(QString::fromStdString(device));
}

QString lostPortText(const std::string &lostDevice)
{
    if (lostDevice.empty())
        return {};
    return QStringLiteral("Verbindung zum Board verloren – warte auf %1").arg(QString::fromStdString(lostDevice));
}

} // namespace ui
