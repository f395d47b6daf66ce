// The status line under the controls of the scopes: it says when a board's reply did not
// come, came short or came too long, so that a record drawn from no-data values or shifted
// bytes is not taken for a signal, and when the board's port went away.
#pragma once

#include "framing/ReplyVerdict.h"

#include <QString>

#include <string>

namespace ui {

// "Keine Antwort vom Board", "Antwort unvollständig: 120 von 903 Bytes", "Antwort zu lang:
// Aufnahme vermutlich verschoben" when all expected bytes came and more followed, or empty
// when the reply was complete.
QString replyStatusText(const framing::ReplyVerdict &reply);

// "Keine Antwort vom Board an /dev/ttyS0" for a capture to which nothing came on the port
// of `device`; with no port open, "Keine Antwort vom Board: kein Port geöffnet".
QString noAnswerText(const std::string &device);

// "Verbindung zum Board verloren – warte auf /dev/ttyUSB0" while the port of `lostDevice`
// is waited for; empty when it is empty.
QString lostPortText(const std::string &lostDevice);

} // namespace ui
