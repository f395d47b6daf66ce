// The serial ports of this machine that could hold a board, with what the system knows of
// each: the stable /dev/serial/by-id name, the USB adapter behind it and the COMn names
// that lead to it. The system's devices come through a PortSource, so that the rules that
// choose among them are plain functions that tests run against a made-up enumeration.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace portlist {

// What a USB adapter says of itself. Ids are four lower-case hex digits ("0403").
struct UsbAdapter {
    std::string vendorId;
    std::string productId;
    std::string vendor;      // the maker's name, as the adapter or the system gives it
    std::string product;
    std::string serial;      // the adapter's serial number, empty when it has none
    bool operator==(const UsbAdapter &) const = default;
};

// A terminal device as the system reports it, before any rule has chosen.
struct TtyDevice {
    std::string node;                  // /dev/ttyUSB0, /dev/ttyS0; COM3 on Windows
    std::vector<std::string> links;    // the node's other names (udev's symbolic links)
    bool hardware = false;             // a device stands behind it: not a virtual terminal
    bool nodePresent = false;          // the node exists here as a character device
    std::optional<int> uartType;       // serial-core ports: the kernel's UART type, 0 for none
    std::optional<UsbAdapter> usb;
};

// A COMn name and the device it leads to.
struct ComName {
    std::string name;                  // "COM1"
    std::string device;                // what SERIAL_COM1 names, the device chosen for it, or
                                       // the system's own port
    bool pointedAt = false;            // SERIAL_COMn set or a device chosen: the user pointed
                                       // it at this device
};

// One port that could hold a board.
struct SerialPortInfo {
    std::string device;                // the node to open: /dev/ttyUSB0, /dev/pts/3, COM3
    std::string byId;                  // its /dev/serial/by-id/ name, empty when it has none
    std::optional<UsbAdapter> usb;
    std::vector<std::string> comNames; // the COMn names that lead to it
    bool operator==(const SerialPortInfo &) const = default;
};

// Where the devices come from: the system (libudev, SetupAPI) or a test's list.
class PortSource {
public:
    virtual ~PortSource() = default;
    virtual std::vector<TtyDevice> ttyDevices() const = 0;
    // The node a path leads to in the end (symbolic links followed); the path when it
    // leads nowhere. On Windows "\\.\COM3" leads to "COM3".
    virtual std::string resolved(const std::string &path) const = 0;
    // Whether a path that the enumeration does not show is a terminal with a port behind
    // it, such as a pseudo-terminal with a simulated board.
    virtual bool answersAsTerminal(const std::string &path) const = 0;
};

// The ports among the source's devices, USB adapters first, each kind by number: every
// device with hardware behind it and a node here, but no serial-core port whose UART the
// kernel did not find (most /dev/ttyS* nodes). A device that a COMn the user pointed at
// names is added when it answers as a terminal, after the others.
std::vector<SerialPortInfo> serialPorts(const PortSource &source, const std::vector<ComName> &comNames);

// The COMn names the programs know: COM1 and COM2, which the windows offer, and every
// other that SERIAL_COMn or a device chosen in this program names, each with its device.
std::vector<ComName> comNamesHere();

// The system's enumeration: libudev on Linux, SetupAPI on Windows.
const PortSource &systemPortSource();

// This machine's ports: serialPorts(systemPortSource(), comNamesHere()).
std::vector<SerialPortInfo> serialPortsHere();

// The devices of a list, in its order.
std::vector<std::string> devicesOf(const std::vector<SerialPortInfo> &ports);

// Windows' ids of a USB device: "USB\VID_0403&PID_6001&REV_0600" (the hardware id) and
// "USB\VID_0403&PID_6001\A50285BI" (the instance id, whose last part is the serial number
// unless Windows made one up, as it does for one function of a composite device; then the
// parent's instance id has it). Nothing when the ids name no USB device.
std::optional<UsbAdapter> usbFromWindowsIds(const std::string &hardwareId, const std::string &instanceId,
                                            const std::string &parentInstanceId);

} // namespace portlist
