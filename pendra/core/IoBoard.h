// What an I/O board is to the programs that talk to it, and the VARO board's in one
// constant: its name, its line and how often the panel polls it. Plain C++, no
// dependencies.
#pragma once

#include <string_view>

namespace pendra {

struct IoBoard {
    std::string_view name;       // "varo": on the command line and as the simulated board
    std::string_view lineMode;   // the mode string after the port's name: ":19200,N,8,1"
    int readTimeoutMs;           // handed to TIMEOUTS after every open: the wait for an answer
    int pollIntervalMs;          // from one poll of the panel to the next
};

inline constexpr IoBoard kVaroBoard{"varo", ":19200,N,8,1", 300, 500};

} // namespace pendra
