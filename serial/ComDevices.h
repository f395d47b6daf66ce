// Which device a port name "COMn" stands for: the environment variable SERIAL_COMn when it
// is set and not empty, else the device this program was told to use for COMn (the window
// programs remember their user's choice between runs and hand it over at start), else the
// system's own port. The chosen devices live in this process only; nothing here stores them.
#pragma once

#include <string>

enum class ComSource {
    Environment,   // SERIAL_COMn
    Chosen,        // chooseComDevice
    System,        // the system's own port
};

struct ComDevice {
    std::string device;
    ComSource source = ComSource::System;
    bool operator==(const ComDevice &) const = default;
};

// The device behind COMn and where the mapping comes from.
ComDevice comDevice(int portNumber);

// The system's own port behind COMn: /dev/ttyS(n-1), or \\.\COMn on Windows.
std::string systemComDevice(int portNumber);

// From now on COMn means `device` unless SERIAL_COMn is set; an empty `device` drops the
// choice. Safe from any thread: the ports are opened on another thread than the window's.
void chooseComDevice(int portNumber, const std::string &device);
