// The rules that choose the ports among the system's terminal devices, the COMn names, and
// the reading of Windows' USB ids. Plain C++: the system is behind PortSource.
#include "portlist/SerialPorts.h"

#include "serial/ComDevices.h"
#include "serial/ModeString.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>

namespace portlist {
namespace {

constexpr std::string_view kByIdFolder = "/dev/serial/by-id/";

// USB adapters and other devices outside the serial core carry no UART type; value_or(1) lets them
// pass, so only a reported type of 0 rules a device out.
bool isPort(const TtyDevice &device)
{
    // A serial-core node whose UART the kernel did not find has nothing behind it.
    return device.hardware && device.nodePresent && device.uartType.value_or(1) != 0;
}

// The first matching link wins, in the order the source gave them; links in other folders, such as
// by-path, do not count.
std::string byIdName(const TtyDevice &device)
{
    for (const std::string &link : device.links)
        if (link.starts_with(kByIdFolder))
            return link;
    return {};
}

// Where a port goes in the list: USB adapters first, then by name, numbers as numbers
// ("ttyS2" before "ttyS10").
std::tuple<bool, std::string, unsigned long, std::string> orderOf(const SerialPortInfo &port)
{
    const std::string &device = port.device;
    std::size_t digits = device.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(device[digits - 1])))
        --digits;
    const std::string tail = device.substr(digits);
    // Nine digits fit into any unsigned long, while a longer number could make stoul throw. Such
    // names get 0 and are ordered by the full name at the end of the tuple.
    const unsigned long number = tail.empty() || tail.size() > 9 ? 0 : std::stoul(tail);
    // false sorts before true, hence the negation to put USB first. "/dev/ttyS10" becomes {true,
    // "/dev/ttyS", 10, "/dev/ttyS10"}.
    return {!port.usb.has_value(), device.substr(0, digits), number, device};
}

// Also used to compare "USB" and "FTDIBUS" without regard to case, so it must accept any text, not
// just hex digits.
std::string lowerHex(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The four hex digits after `key` ("VID_"), in any case; empty when there are none.
std::string idAfter(const std::string &text, std::string_view key)
{
    const std::string upper = [&] {
        std::string copy = text;
        for (char &c : copy)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return copy;
    }();
    // The upper-case copy is as long as `text`, so a position found in it holds for `text` too.
    // `key` itself must be in upper case.
    const std::size_t at = upper.find(key);
    if (at == std::string::npos || at + key.size() + 4 > text.size())
        return {};
    const std::string_view digits = std::string_view(text).substr(at + key.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return {};
    return lowerHex(digits);
}

// Gives one part more than there are separators, empty ones included: "" yields one empty part.
// The callers' checks for exactly three parts rely on this.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The serial number in an instance id "USB\VID_0403&PID_6001\A50285BI"; empty when the
// last part is one that Windows made up ("6&2b3c4d5e&0&1" holds '&').
std::string usbSerial(const std::string &instanceId)
{
    const std::vector<std::string> parts = split(instanceId, '\\');
    if (parts.size() != 3 || lowerHex(parts[0]) != "usb" || parts[2].find('&') != std::string::npos)
        return {};
    return parts[2];
}

} // namespace

// Works in two stages: the enumerated ports are chosen and sorted first, then each COMn name is
// attached to its port or, if the user pointed it at a terminal not yet listed, adds one.
std::vector<SerialPortInfo> serialPorts(const PortSource &source, const std::vector<ComName> &comNames)
{
    std::vector<SerialPortInfo> ports;
    for (const TtyDevice &device : source.ttyDevices())
        if (isPort(device))
            ports.push_back({device.node, byIdName(device), device.usb, {}});
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo &a, const SerialPortInfo &b) { return orderOf(a) < orderOf(b); });

    // Marks where the added ports begin. The second sort starts here, so they stay behind the
    // enumerated ones, USB adapters included.
    const std::size_t enumerated = ports.size();
    for (const ComName &com : comNames) {
        // Both sides are resolved before comparing, so a COMn that names a by-id link still finds
        // the port listed under its node.
        const std::string device = source.resolved(com.device);
        const auto named = std::find_if(ports.begin(), ports.end(), [&](const SerialPortInfo &port) {
            return source.resolved(port.device) == device;
        });
        // The search covers added ports too, so two names for the same extra device share one
        // entry. A name that is not pointed at never adds a port.
        if (named != ports.end())
            named->comNames.push_back(com.name);
        else if (com.pointedAt && source.answersAsTerminal(device))
            ports.push_back({device, {}, std::nullopt, {com.name}});
    }
    std::sort(ports.begin() + static_cast<std::ptrdiff_t>(enumerated), ports.end(),
              [](const SerialPortInfo &a, const SerialPortInfo &b) { return orderOf(a) < orderOf(b); });
    return ports;
}

std::vector<ComName> comNamesHere()
{
    std::vector<ComName> names;
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        const ComDevice com = comDevice(n);
        const bool pointedAt = com.source != ComSource::System;
        // COM1 and COM2 are kept even with the system's own port; from COM3 on, a name needs a
        // device set for it.
        if (pointedAt || n <= 2)
            names.push_back({"COM" + std::to_string(n), com.device, pointedAt});
    }
    return names;
}

std::vector<SerialPortInfo> serialPortsHere()
{
    return serialPorts(systemPortSource(), comNamesHere());
}

std::vector<std::string> devicesOf(const std::vector<SerialPortInfo> &ports)
{
    std::vector<std::string> devices;
    for (const SerialPortInfo &port : ports)
        devices.push_back(port.device);
    return devices;
}

std::optional<UsbAdapter> usbFromWindowsIds(const std::string &hardwareId, const std::string &instanceId,
                                            const std::string &parentInstanceId)
{
    UsbAdapter usb;
    // Vendor and product are read from the same id, so they never mix two sources. The instance id
    // is consulted only when the hardware id has no vendor.
    for (const std::string *id : {&hardwareId, &instanceId}) {
        if (usb.vendorId.empty()) {
            usb.vendorId = idAfter(*id, "VID_");
            usb.productId = idAfter(*id, "PID_");
        }
    }
    if (usb.vendorId.empty() || usb.productId.empty())
        return std::nullopt;
    usb.serial = usbSerial(instanceId);
    if (usb.serial.empty())
        usb.serial = usbSerial(parentInstanceId);
    // An FTDI driver's own bus: "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000".
    const std::vector<std::string> parts = split(instanceId, '\\');
    // Tried last, so a serial number from the device's or its parent's USB id wins. In the example
    // the middle part splits at '+' into three fields, and the third, "A50285BIA", is the serial
    // number.
    if (usb.serial.empty() && parts.size() == 3 && lowerHex(parts[0]) == "ftdibus") {
        const std::vector<std::string> fields = split(parts[1], '+');
        if (fields.size() == 3)
            usb.serial = fields[2];
    }
    return usb;
}

} // namespace portlist
