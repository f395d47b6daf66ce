// Ending a window program cleanly when the system asks it to (SIGTERM, SIGINT, SIGHUP, as
// a session's end or a package script sends): the windows get their close events, as if
// the user had closed them, and the program returns 0.
#pragma once

class QApplication;

namespace ui {

// Turns the three signals into a close of every window; call once after the application
// object exists.
void closeWindowsOnTermination();
// Runs the event loop, or returns 0 at once when termination was asked for before it
// started (say while a start-up message was open).
int execUntilClosed(QApplication &application);

} // namespace ui
