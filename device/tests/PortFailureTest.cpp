// What the programs without a window say when a port does not open, as one message and
// as the exception's parts.
#include "device/PortError.h"
#include "device/PortFailure.h"

#include <gtest/gtest.h>

namespace {

// What the advice says when the machine has no serial port at all: its own kind of names.
#ifdef _WIN32
const std::string kNoPorts = "This machine has no serial ports (COMn).";
#else
// Stands as a line of its own in the second case's message, so a change to the advice's wording
// has to be made here too.
const std::string kNoPorts = "This machine has no serial devices (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).";
#endif

// Follows each failure both ways: portFailureMessage joins it into a message, then PortError takes
// that message apart again.
TEST(PortFailure, SaysDeviceReasonAndAdviceWithoutBlankLines)
{
    using Kind = OpenFailure::Kind;
    const struct {
        OpenFailure failure;
        // Passed in rather than looked up, so that the result does not depend on the machine
        // running the test. An empty list brings out kNoPorts.
        std::vector<std::string> ports;
        std::string message;
    } cases[] = {
        {{Kind::NotFound, "/dev/ttyS1", "Input/output error"},
         {"/dev/ttyUSB0", "/dev/ttyS0"},
         "port COM2 did not open\n"
         "Device: /dev/ttyS1\n"
         "Reason: no such device (Input/output error)\n"
         "Serial devices on this machine: /dev/ttyUSB0, /dev/ttyS0\n"
         "COMn is the device named in the environment variable SERIAL_COMn, e.g. SERIAL_COM1=/dev/ttyUSB0"},
        {{Kind::NotFound, "/dev/ttyS1", "Input/output error"},
         {},
         "port COM2 did not open\n"
         "Device: /dev/ttyS1\n"
         "Reason: no such device (Input/output error)\n" + kNoPorts + "\n"
         "COMn is the device named in the environment variable SERIAL_COMn."},
        {{Kind::PermissionDenied, "/dev/ttyUSB0", "Permission denied"},
         {"/dev/ttyUSB0"},
         "port COM2 did not open\n"
         "Device: /dev/ttyUSB0\n"
         "Reason: permission denied\n"
         "To fix: join the dialout group, then log out and in again:\n"
         "    sudo usermod -aG dialout $USER"},
        {{Kind::Busy, "/dev/ttyUSB0", "in use"},
         {"/dev/ttyUSB0"},
         "port COM2 did not open\n"
         "Device: /dev/ttyUSB0\n"
         "Reason: device busy (in use)\n"
         "Another program holds the port open; close that program first."},
    };
    for (const auto &c : cases) {
        const std::string message = device::portFailureMessage("COM2", c.failure, c.ports);
        EXPECT_EQ(message, c.message);
        // The exception's parts are the message's lines.
        const device::PortError error("COM2", message);
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.port, "COM2");
        // Holds because these device names have nothing to escape; the message carries the escaped
        // form.
        EXPECT_EQ(error.device, c.failure.device);
        // 8 is the length of "Reason: ", so this is where the reason's own text starts.
        const std::size_t reason = message.find("Reason: ") + 8;
        // Each case needs advice after its reason. Without it this would be npos, advice + 1 would
        // wrap to 0, and the whole message would be expected as advice.
        const std::size_t advice = message.find('\n', reason);
        EXPECT_EQ(error.reason, message.substr(reason, advice - reason));
        EXPECT_EQ(error.advice, message.substr(advice + 1));
    }
}

} // namespace
