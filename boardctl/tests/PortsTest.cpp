// What `boardctl ports` prints for a list of ports, as text and as JSON, and what boardctl
// says when a port does not open.
#include "PortFailure.h"
#include "PortsCommand.h"

#include <gtest/gtest.h>

namespace {

using portlist::SerialPortInfo;
using portlist::UsbAdapter;

// Compares whole output strings, spacing and line ends included, for port listings and for the
// message about a port that did not open. The same four ports go through the text and the JSON
// form, and between them they show each optional part both present and absent, with none, one or
// two COM names. The lists are handed in directly, so the results do not depend on the ports of
// the machine running the tests. The failure test has its own table of cases.
const std::vector<SerialPortInfo> kPorts{
    {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
     UsbAdapter{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"}, {"COM1"}},
    {"/dev/ttyACM10", "", UsbAdapter{"2341", "0043", "", "Uno \"R3\"\\\t", ""}, {}},
    {"/dev/ttyS0", "", std::nullopt, {}},
    {"/dev/pts/3", "", std::nullopt, {"COM2", "COM3"}},
};

TEST(PortsCommand, PrintsOneAlignedLinePerPortWithDashesAndControlCharactersEscaped)
{
    // Each column but the last is padded to its longest entry plus two spaces, and rows keep the
    // order of the list. The tab in the product name becomes \t while the quotes and the backslash
    // stay as they are. Padding counts the escaped text: 11 characters and 6 spaces match the 15
    // and 2 of "FT232R USB UART".
    EXPECT_EQ(boardctl::portsText(kPorts),
              "/dev/ttyUSB0   COM1       /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  0403:6001  "
              "FTDI  FT232R USB UART  A50285BI\n"
              "/dev/ttyACM10  -          -                                                               2341:0043  "
              "-     Uno \"R3\"\\\\t      -\n"
              "/dev/ttyS0     -          -                                                               -          "
              "-     -                -\n"
              "/dev/pts/3     COM2,COM3  -                                                               -          "
              "-     -                -\n");
    // No ports means no output at all, not even a line end, whereas the JSON form still prints an
    // empty array.
    EXPECT_EQ(boardctl::portsText({}), "");
}

TEST(PortsCommand, PrintsJsonWithNullsAndEscapes)
{
    EXPECT_EQ(boardctl::portsJson(kPorts),
              "[\n"
              "{\"device\": \"/dev/ttyUSB0\", \"com\": [\"COM1\"], \"by_id\": "
              "\"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\", \"usb\": {\"vendor_id\": \"0403\", "
              "\"product_id\": \"6001\", \"vendor\": \"FTDI\", \"product\": \"FT232R USB UART\", \"serial\": "
              "\"A50285BI\"}},\n"
              "{\"device\": \"/dev/ttyACM10\", \"com\": [], \"by_id\": null, \"usb\": {\"vendor_id\": \"2341\", "
              "\"product_id\": \"0043\", \"vendor\": null, \"product\": \"Uno \\\"R3\\\"\\\\\\u0009\", \"serial\": "
              "null}},\n"
              "{\"device\": \"/dev/ttyS0\", \"com\": [], \"by_id\": null, \"usb\": null},\n"
              "{\"device\": \"/dev/pts/3\", \"com\": [\"COM2\", \"COM3\"], \"by_id\": null, \"usb\": null}\n"
              "]\n");
    EXPECT_EQ(boardctl::portsJson({}), "[]\n");
}

// What the advice says when the machine has no serial port at all: its own kind of names.
#ifdef _WIN32
const std::string kNoPorts = "This machine has no serial ports (COMn).";
#else
// Being a std::string, it also lets the second case below join its literals with +, which two
// plain literals could not do.
const std::string kNoPorts = "This machine has no serial devices (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).";
#endif

TEST(PortFailure, SaysDeviceReasonAndAdviceWithoutBlankLines)
{
    using Kind = OpenFailure::Kind;
    // The port list shows up only when the device was not found; the permission and busy cases
    // pass one that must not appear. With no ports, the example assignment is dropped as well. The
    // system's reason follows in brackets, except where it would merely repeat "permission
    // denied".
    const struct {
        OpenFailure failure;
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
    for (const auto &c : cases)
        EXPECT_EQ(boardctl::portFailureMessage("COM2", c.failure, c.ports), c.message);
}

} // namespace
