/*
 * Lists the machine's serial ports as an aligned table or as JSON. Both forms start from the same
 * port list: the table goes through rowOf() and a width pass, the JSON through one jsonObject()
 * per port. Missing values become "-" in the table; in the JSON, the optional text fields and an
 * absent adapter become null.
 */
#include "PortsCommand.h"

#include "Console.h"
#include "ExitStatus.h"
#include "Quoted.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>

namespace boardctl {
namespace {

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

// What a column shows: the text with its control characters escaped, since names and
// serial numbers come from the adapter itself, or "-" for nothing.
std::string orDash(const std::string &text)
{
    return text.empty() ? "-" : text::printable(text, text::kWhole);
}

std::string joined(const std::vector<std::string> &items, const char *separator)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

Row rowOf(const portlist::SerialPortInfo &port)
{
    // A port without an adapter gets an empty one, so its vendor, product and serial columns turn
    // into dashes. The ids are built only for a real adapter, since the colon alone would keep the
    // column from being empty.
    const portlist::UsbAdapter usb = port.usb.value_or(portlist::UsbAdapter{});
    const std::string ids = port.usb ? usb.vendorId + ":" + usb.productId : "";
    return {orDash(port.device), orDash(joined(port.comNames, ",")), orDash(port.byId), orDash(ids), orDash(usb.vendor),
            orDash(usb.product), orDash(usb.serial)};
}

// A JSON string: quotes, backslashes and control characters escaped, the rest (UTF-8) as is.
std::string jsonString(const std::string &text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and pass for control characters.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // An escape takes six characters and the terminating null, so eight are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string jsonOrNull(const std::string &text)
{
    return text.empty() ? "null" : jsonString(text);
}

std::string jsonObject(const portlist::SerialPortInfo &port)
{
    std::vector<std::string> com;
    for (const std::string &name : port.comNames)
        com.push_back(jsonString(name));
    std::string usb = "null";
    if (port.usb) {
        // The two ids stay strings even when empty, unlike the three descriptive fields after
        // them.
        const portlist::UsbAdapter &a = *port.usb;
        usb = "{\"vendor_id\": " + jsonString(a.vendorId) + ", \"product_id\": " + jsonString(a.productId)
              + ", \"vendor\": " + jsonOrNull(a.vendor) + ", \"product\": " + jsonOrNull(a.product)
              + ", \"serial\": " + jsonOrNull(a.serial) + "}";
    }
    return "{\"device\": " + jsonString(port.device) + ", \"com\": [" + joined(com, ", ")
           + "], \"by_id\": " + jsonOrNull(port.byId) + ", \"usb\": " + usb + "}";
}

} // namespace

std::string portsText(const std::vector<portlist::SerialPortInfo> &ports)
{
    std::vector<Row> rows;
    std::array<std::size_t, kColumns> widths{};
    for (const portlist::SerialPortInfo &port : ports) {
        rows.push_back(rowOf(port));
        // The widths must cover all rows before any is printed; this also keeps the subtraction in
        // the padding below from going under zero.
        for (std::size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], rows.back()[i].size());
    }
    std::string text;
    for (const Row &row : rows) {
        // The last column is left unpadded, so lines do not end in spaces. With /dev/ttyUSB0 as
        // the widest device (12), /dev/ttyS0 (10) is followed by four spaces.
        for (std::size_t i = 0; i + 1 < kColumns; ++i)
            text += row[i] + std::string(widths[i] - row[i].size() + 2, ' ');
        text += row.back() + "\n";
    }
    return text;
}

std::string portsJson(const std::vector<portlist::SerialPortInfo> &ports)
{
    std::string text = "[";
    for (std::size_t i = 0; i < ports.size(); ++i)
        text += (i == 0 ? "\n" : ",\n") + jsonObject(ports[i]);
    // An empty list closes on the same line and gives "[]", which is still a valid array.
    return text + (ports.empty() ? "]\n" : "\n]\n");
}

int runPorts(bool json, std::ostream &out, Console &console)
{
    const std::vector<portlist::SerialPortInfo> ports = portlist::serialPortsHere();
    out << (json ? portsJson(ports) : portsText(ports)) << std::flush;
    // In JSON the empty array already says so. Finding no port is not an error: the status stays
    // kExitOk.
    if (ports.empty() && !json)
        console.message("no serial port found");
    return kExitOk;
}

} // namespace boardctl
