// The two ports the window offers, the mode strings that open them and what is said when
// one does not open.
#pragma once

#include <array>

namespace borvis {

struct ComPort {
    const char *item;      // RadioGroup1's item
    const char *mode;      // OPENCOM's mode string
    const char *failure;   // message when the user's pick does not open
};

inline constexpr std::array<ComPort, 2> kComPorts{{
    {"Com1", "COM1,38400,N,8,1", "Öffnen der Com1 fehlgeschlagen"},
    {"Com2", "COM2,38400,N,8,1", "Öffnen der Com2 fehlgeschlagen"},
}};

// Start-up message when neither port opens.
inline constexpr const char *kNoPortOpened = "Öffnen der Com fehlgeschlagen";

} // namespace borvis
