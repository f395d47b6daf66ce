// What `boardctl ports` prints for a list of ports, as text and as JSON.
#include "boardctl/PortsCommand.h"

#include <gtest/gtest.h>

namespace {

using portlist::SerialPortInfo;
using portlist::UsbAdapter;

// The entries cover a port with each field filled, an adapter without vendor and serial whose
// product holds quotes, a backslash and a tab, a port without an adapter, and one with two COM
// names.
const std::vector<SerialPortInfo> kPorts{
    {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
     UsbAdapter{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"}, {"COM1"}},
    {"/dev/ttyACM10", "", UsbAdapter{"2341", "0043", "", "Uno \"R3\"\\\t", ""}, {}},
    {"/dev/ttyS0", "", std::nullopt, {}},
    {"/dev/pts/3", "", std::nullopt, {"COM2", "COM3"}},
};

TEST(PortsCommand, PrintsOneAlignedLinePerPortWithDashesAndControlCharactersEscaped)
{
    // Each column is as wide as its widest cell plus two spaces: COM2,COM3 has 9 characters, so
    // COM1 is followed by 7 spaces. The last column gets no padding. The tab is printed as a
    // backslash and a t, but the backslash before it is not doubled.
    EXPECT_EQ(boardctl::portsText(kPorts),
              "/dev/ttyUSB0   COM1       /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  0403:6001  "
              "FTDI  FT232R USB UART  A50285BI\n"
              "/dev/ttyACM10  -          -                                                               2341:0043  "
              "-     Uno \"R3\"\\\\t      -\n"
              "/dev/ttyS0     -          -                                                               -          "
              "-     -                -\n"
              "/dev/pts/3     COM2,COM3  -                                                               -          "
              "-     -                -\n");
    // There is no heading line, so no ports means no output at all.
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
    // The empty list closes on the same line, without the line break that otherwise follows the
    // opening bracket.
    EXPECT_EQ(boardctl::portsJson({}), "[]\n");
}

} // namespace
