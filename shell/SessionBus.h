// The session bus on Linux, which Qt asks for a screen reader when a window first shows text.
#pragma once

namespace ui {

// Called before the QApplication is made. With no session bus to be found (no address in
// the environment, no socket in the user's runtime folder), that question would start a
// private bus daemon through dbus-launch, which outlives the program, holds no screen reader
// and delays the window by more than the rest of its start: the bus is marked as absent
// instead. Nothing changes where a session bus is there, nor on Windows.
void markMissingSessionBus();

} // namespace ui
