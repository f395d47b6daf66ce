// The scopes' status line under the controls: it says when a board's reply did not come
// or came short, so that a record drawn from no-data values is not taken for a signal.
#pragma once

#include <QString>

#include <string>

namespace ui {

// "Keine Antwort vom Board", "Antwort unvollständig: 120 von 903 Bytes", or empty when
// all `expected` bytes came.
QString replyStatusText(int received, int expected);

// "Verbindung zum Board verloren – warte auf /dev/ttyUSB0" while the port of `lostDevice`
// is waited for; empty when it is empty.
QString lostPortText(const std::string &lostDevice);

} // namespace ui
