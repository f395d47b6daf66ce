// The devices the user chose for COM1 and COM2 under "Ports…", remembered per program in
// its settings (QSettings, key "ports/COMn") and handed to the serial layer, where a set
// SERIAL_COMn still wins over them.
#pragma once

#include "portadvice/PortAdvice.h"

#include <QString>

namespace ui {

// The ports a window offers and "Ports…" maps: COM1 and COM2.
inline constexpr int kChoosablePorts = 2;

// Hands the remembered choices to the serial layer; before the first port opens.
void useRememberedPorts();

// Remembers `device` for COMn and hands it to the serial layer. An empty device, or the
// system's own port for COMn, drops the choice.
void rememberPort(int portNumber, const QString &device);

// What COMn means here, for the status line or a tooltip: "Com1: /dev/ttyUSB0 (Ports…)",
// "COM2: /dev/pts/3 (SERIAL_COM2)", "Com2: /dev/ttyS1" for the system's own port. German
// names the port "Com1" as the scopes' items do.
QString comDeviceText(int portNumber, portadvice::Language language);

} // namespace ui
