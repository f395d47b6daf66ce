// A port that did not open, as an exception: what() is the whole message a program
// without a window prints (device/PortFailure.h), and its parts are there by themselves
// for a caller that shows them its own way.
#pragma once

#include <stdexcept>
#include <string>

namespace device {

class PortError : public std::runtime_error {
public:
    // Splits `message` into its parts: the "Device: " and "Reason: " lines, and the advice
    // after them.
    PortError(std::string port, const std::string &message);

    std::string port;     // as given: "COM1", "/dev/ttyUSB0", "rfc2217://host:2000"
    std::string device;   // the device tried, where the serial layer named one
    std::string reason;   // "no such device (No such file or directory)"
    std::string advice;   // what to do about it, several lines; may be empty
};

} // namespace device
