// The rules that choose the ports, against made-up enumerations, and the reading of
// Windows' USB ids.
#include "portlist/SerialPorts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using portlist::ComName;
using portlist::SerialPortInfo;
using portlist::TtyDevice;
using portlist::UsbAdapter;

// Stands in for the machine: each test fills the public members, and the three overrides answer
// the port rules from them, so no real device is touched.
class FakeSource : public portlist::PortSource {
public:
    std::vector<TtyDevice> devices;
    std::map<std::string, std::string> links;   // a path and the node it leads to
    std::set<std::string> terminals;             // nodes that answer as terminals

    std::vector<TtyDevice> ttyDevices() const override { return devices; }
    // A path without an entry resolves to itself. "/dev/ttyUSB0" therefore stays as it is, while
    // "/tmp/sim/COM3" becomes "/dev/pts/7" once a test has entered that link.
    std::string resolved(const std::string &path) const override
    {
        const auto link = links.find(path);
        return link == links.end() ? path : link->second;
    }
    bool answersAsTerminal(const std::string &path) const override { return terminals.count(path) > 0; }
};

const UsbAdapter kFtdi{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};
const UsbAdapter kArduino{"2341", "0043", "Arduino (www.arduino.cc)", "", "85736323838351F0B1A1"};

// Builds a device that passes the hardware and node checks unless a test clears one of those flags
// afterwards. The braces fill TtyDevice by position, so reordering its fields would change what is
// set here.
TtyDevice port(std::string node, std::optional<int> uartType = std::nullopt,
               std::optional<UsbAdapter> usb = std::nullopt, std::vector<std::string> links = {})
{
    return {std::move(node), std::move(links), true, true, uartType, std::move(usb)};
}

TEST(SerialPorts, KeepsTheDevicesThatCouldHoldABoardUsbFirstInNumberOrder)
{
    // Differs from a usable port in its hardware flag alone, so that flag must be what keeps it
    // out of the list.
    TtyDevice console = port("/dev/tty1");
    console.hardware = false;
    TtyDevice unplugged = port("/dev/ttyUSB3", std::nullopt, kFtdi);
    unplugged.nodePresent = false;
    // A UART type of 0 means that no UART sits behind the node: ttyS1 with 0 is dropped and ttyS0
    // with 4 is kept. In the ordering rows USB adapters come first, and then the trailing number
    // counts as a number: ttyS2 precedes ttyS10, which a plain text comparison would turn round.
    const struct {
        const char *what;
        std::vector<TtyDevice> devices;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing there", {}, {}},
        {"virtual terminal", {console}, {}},
        {"serial-core node without a UART", {port("/dev/ttyS1", 0), port("/dev/ttyS0", 4)}, {"/dev/ttyS0"}},
        {"node missing here", {unplugged}, {}},
        {"USB before built-in, numbers as numbers",
         {port("/dev/ttyS10", 4), port("/dev/ttyS2", 4), port("/dev/ttyUSB10", std::nullopt, kFtdi),
          port("/dev/ttyUSB2", std::nullopt, kFtdi), port("/dev/ttyACM0", std::nullopt, kArduino),
          port("/dev/ttyAMA0", 3)},
         {"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyAMA0", "/dev/ttyS2", "/dev/ttyS10"}},
        {"Windows names", {port("COM10"), port("COM3"), port("COM4", std::nullopt, kFtdi)}, {"COM4", "COM3", "COM10"}},
    };
    for (const auto &c : cases) {
        // Adds the row's description to a failure message, as every row fails at the same EXPECT
        // line.
        SCOPED_TRACE(c.what);
        FakeSource source;
        source.devices = c.devices;
        // No COM names are passed, so the result comes from the enumeration alone. The vectors are
        // compared in order, which checks the sorting along with the choice.
        EXPECT_EQ(portlist::devicesOf(portlist::serialPorts(source, {})), c.expected);
    }
}

TEST(SerialPorts, CarriesTheByIdNameAndTheAdapter)
{
    FakeSource source;
    // The by-path link is put before the by-id one, so taking simply the first link would fail the
    // test.
    source.devices = {port("/dev/ttyUSB0", std::nullopt, kFtdi,
                           {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
                            "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}),
                      port("/dev/ttyS0", 4)};
    // A port without links has an empty byId, and one that is not on USB has no adapter.
    const std::vector<SerialPortInfo> expected{
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", kFtdi, {}},
        {"/dev/ttyS0", "", std::nullopt, {}},
    };
    EXPECT_EQ(portlist::serialPorts(source, {}), expected);
}

// Follows each name through its link to a node. A name whose node is enumerated is added to that
// port's entry; one that leads elsewhere gets an entry of its own only if it was set by hand and
// the node answers as a terminal.
TEST(SerialPorts, NamesTheComPortsThatLeadToEachAndAddsTheTerminalsTheyName)
{
    FakeSource source;
    source.devices = {port("/dev/ttyS0", 4), port("/dev/ttyUSB0", std::nullopt, kFtdi)};
    source.links = {{"/dev/serial/by-id/usb-FTDI", "/dev/ttyUSB0"}, {"/tmp/sim/COM3", "/dev/pts/7"}};
    // ttyS1 answers as a terminal and is still not expected below, because COM2 is only the
    // system's own name for it. ttyUSB7 is left out here, so COM6 names nothing usable.
    source.terminals = {"/dev/pts/7", "/dev/pts/12", "/dev/ttyS1"};
    const std::vector<ComName> names{
        {"COM1", "/dev/ttyS0", false},                    // the system's own, with a UART
        {"COM2", "/dev/ttyS1", false},                    // the system's own, not enumerated
        {"COM3", "/tmp/sim/COM3", true},                  // a link to a simulated board
        {"COM4", "/dev/serial/by-id/usb-FTDI", true},     // the adapter by its stable name
        {"COM5", "/dev/ttyUSB0", true},                   // the same adapter again
        {"COM6", "/dev/ttyUSB7", true},                   // nothing there
        {"COM7", "/dev/pts/12", true},
        {"COM8", "rfc2217://labpc:4001", true},           // not a device of this machine
    };
    // The adapter moves ahead of ttyS0 although it was enumerated after it, and it collects both
    // COM4 and COM5. The pseudo-terminals follow the enumerated ports and are listed by the node
    // reached, not by the link: COM3 shows as /dev/pts/7.
    const std::vector<SerialPortInfo> expected{
        {"/dev/ttyUSB0", "", kFtdi, {"COM4", "COM5"}},
        {"/dev/ttyS0", "", std::nullopt, {"COM1"}},
        {"/dev/pts/7", "", std::nullopt, {"COM3"}},
        {"/dev/pts/12", "", std::nullopt, {"COM7"}},
    };
    EXPECT_EQ(portlist::serialPorts(source, names), expected);
}

TEST(SerialPorts, ReadsWindowsUsbIds)
{
    // The ids carry no maker or product text, so those two fields stay empty. In the vid_10c4 row
    // the digits keep the hardware id's lower case, and there is no serial, since the last parts
    // of both the device's and the parent's id contain "&", as the ones Windows makes up do.
    // VID_04G3 is refused because G is not a hexadecimal digit.
    const struct {
        const char *hardwareId;
        const char *instanceId;
        const char *parentInstanceId;
        std::optional<UsbAdapter> expected;
    } cases[] = {
        {"USB\\VID_0403&PID_6001&REV_0600", "USB\\VID_0403&PID_6001\\A50285BI", "",
         UsbAdapter{"0403", "6001", "", "", "A50285BI"}},
        // One function of a composite device: Windows makes up the last part; the parent has the serial.
        {"USB\\VID_2341&PID_0043&REV_0001&MI_00", "USB\\VID_2341&PID_0043&MI_00\\6&2B3C4D5E&0&0000",
         "USB\\VID_2341&PID_0043\\85736323838351F0B1A1", UsbAdapter{"2341", "0043", "", "", "85736323838351F0B1A1"}},
        {"FTDIBUS\\COMPORT&VID_0403&PID_6015", "FTDIBUS\\VID_0403+PID_6015+DN05JQ3XA\\0000", "",
         UsbAdapter{"0403", "6015", "", "", "DN05JQ3XA"}},
        {"usb\\vid_10c4&pid_ea60", "USB\\VID_10C4&PID_EA60\\5&1A2B3C4D&0&2", "USB\\ROOT_HUB30\\4&1&0",
         UsbAdapter{"10c4", "ea60", "", "", ""}},
        {"ACPI\\PNP0501", "ACPI\\PNP0501\\1", "", std::nullopt},
        {"USB\\VID_04G3&PID_6001", "", "", std::nullopt},
    };
    for (const auto &c : cases) {
        // The hardware id is not in the trace, so a failing row is recognised by its instance id.
        SCOPED_TRACE(c.instanceId);
        EXPECT_EQ(portlist::usbFromWindowsIds(c.hardwareId, c.instanceId, c.parentInstanceId), c.expected);
    }
}

} // namespace
