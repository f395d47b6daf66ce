// Why a port did not open: the kind, for advice to the user, and the system's words.
#pragma once

#include <string>

struct OpenFailure {
    enum class Kind { None, NotFound, PermissionDenied, Busy, NotATerminal, BadSettings, Other };
    Kind kind = Kind::None;
    std::string device;   // the device path or address that was tried
    std::string reason;   // the system's reason, one line

    // "device: reason", as the diagnostics stream shows it.
    std::string text() const { return device.empty() ? reason : device + ": " + reason; }
};
