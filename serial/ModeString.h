// The port mode string, parsed: "COM1,38400,N,8,1" or "COM1:19200,N,8,1" names a port and
// its line settings. Parsing is pure; the port-name mapping reads one environment variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Parity : char { None = 'N', Even = 'E', Odd = 'O' };

struct PortConfig {
    int portNumber = 1;         // n of "COMn", 1..256
    int baud = 38400;           // bits per second, one of kStandardBauds
    Parity parity = Parity::None;
    int dataBits = 8;           // 5..8
    int stopBits = 1;           // 1 or 2

    bool operator==(const PortConfig &) const = default;
};

// The baud rates every POSIX terminal driver here offers.
inline constexpr int kStandardBauds[] = {50,   75,   110,  134,   150,   200,   300,
                                         600,  1200, 1800, 2400,  4800,  9600,  19200,
                                         38400, 57600, 115200, 230400};

inline constexpr int kMaxPortNumber = 256;

// Reads "COMn,baud,parity,dataBits,stopBits", with ':' allowed instead of the first ','.
// The port name and the parity letter may be in either case; nothing else is tolerated
// (no spaces, no leading zeros, no mark or space parity, no 1.5 stop bits). On failure
// returns nothing and, when whyNot is given, a one-line reason in it.
std::optional<PortConfig> parseModeString(std::string_view mode, std::string *whyNot = nullptr);
// The line settings of a mode string's tail after the port's name, as a board's
// descriptor gives them (",38400,N,8,1", ":19200,N,8,1"); the port number is 1.
std::optional<PortConfig> parseLineSettings(std::string_view modeTail);

// The device behind "COMn": the value of the environment variable SERIAL_COMn when it is
// set and not empty, else the device chosen for it in this program, else the system's own
// port: /dev/ttyS(n-1), or \\.\COMn on Windows (ComDevices.h).
std::string devicePathForPort(int portNumber);
