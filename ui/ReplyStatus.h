// The scopes' status line under the controls: it says when a board's reply did not come
// or came short, so that a record drawn from no-data values is not taken for a signal.
#pragma once

#include <QString>

namespace ui {

// "Keine Antwort vom Board", "Antwort unvollständig: 120 von 903 Bytes", or empty when
// all `expected` bytes came.
QString replyStatusText(int received, int expected);

} // namespace ui
