// Where a program keeps what it remembers between runs: QSettings of the program's own name
// under one organisation ("boardhost"), so ~/.config/boardhost/Tarnel.conf on Linux and
// HKEY_CURRENT_USER\Software\boardhost\Tarnel on Windows.
#pragma once

namespace ui {

// Names the organisation; after the application's name is set, before any setting is read.
void useProgramSettings();

} // namespace ui
