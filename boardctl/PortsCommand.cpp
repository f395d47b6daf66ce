/*
 * Lists the serial ports as an aligned table or as a JSON array. runPorts fetches the list once,
 * has portsText or portsJson build the complete output as one string, and writes that in a single
 * call. A field without a value shows as "-" in the table and, where it may be absent, as null in
 * the JSON.
 */
#include "boardctl/PortsCommand.h"

#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/Platform.h"
#include "boardctl/StandardOutput.h"
#include "text/Json.h"
#include "text/Quoted.h"

#include <algorithm>
#include <array>

namespace boardctl {
namespace {

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

// The header row a person at a terminal gets; scripts reading a pipe get the rows alone.
const Row kHeader{"DEVICE", "COM", "BY-ID", "USB-ID", "VENDOR", "PRODUCT", "SERIAL"};

// What a column shows: the text with its control characters escaped, since names and
// serial numbers come from the adapter itself, or "-" for nothing.
std::string orDash(const std::string &text)
{
    return text.empty() ? "-" : text::printable(text, text::kWhole);
}

// The separator goes in front of an item once there is text before it: COM1 and COM2 with "," give
// "COM1,COM2", and an empty list gives an empty string.
std::string joined(const std::vector<std::string> &items, const char *separator)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

Row rowOf(const portlist::SerialPortInfo &port)
{
    const portlist::UsbAdapter usb = port.usb.value_or(portlist::UsbAdapter{});
    // Tests port.usb rather than the stand-by empty adapter, whose two empty ids would leave a
    // lone ":" that orDash could not turn into "-".
    const std::string ids = port.usb ? usb.vendorId + ":" + usb.productId : "";
    return {orDash(port.device), orDash(joined(port.comNames, ",")), orDash(port.byId), orDash(ids), orDash(usb.vendor),
            orDash(usb.product), orDash(usb.serial)};
}

std::string jsonOrNull(const std::string &text)
{
    return text.empty() ? "null" : text::jsonString(text);
}

std::string jsonObject(const portlist::SerialPortInfo &port)
{
    std::vector<std::string> com;
    for (const std::string &name : port.comNames)
        com.push_back(text::jsonString(name));
    // Stays the bare word null for a port without a USB adapter, so a reader can tell that from an
    // adapter with unnamed fields.
    std::string usb = "null";
    if (port.usb) {
        const portlist::UsbAdapter &a = *port.usb;
        usb = "{\"vendor_id\": " + text::jsonString(a.vendorId) + ", \"product_id\": " + text::jsonString(a.productId)
              + ", \"vendor\": " + jsonOrNull(a.vendor) + ", \"product\": " + jsonOrNull(a.product)
              + ", \"serial\": " + jsonOrNull(a.serial) + "}";
    }
    return "{\"device\": " + text::jsonString(port.device) + ", \"com\": [" + joined(com, ", ")
           + "], \"by_id\": " + jsonOrNull(port.byId) + ", \"usb\": " + usb + "}";
}

} // namespace

std::string portsText(const std::vector<portlist::SerialPortInfo> &ports, bool withHeader)
{
    std::vector<Row> rows;
    if (withHeader && !ports.empty())
        rows.push_back(kHeader);
    for (const portlist::SerialPortInfo &port : ports)
        rows.push_back(rowOf(port));
    // The header, when present, is measured like any row, so a column is never narrower than its
    // title.
    std::array<std::size_t, kColumns> widths{};
    for (const Row &row : rows)
        for (std::size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::string text;
    for (const Row &row : rows) {
        // Pads to the widest cell plus two spaces: in a column 12 wide, a cell of 4 gets 10. The
        // last column is left out, so padding never trails a line.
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
    // No ports give "[]" on one line; otherwise the bracket closes on its own line.
    return text + (ports.empty() ? "]\n" : "\n]\n");
}

int runPorts(bool json, Console &console)
{
    const std::vector<portlist::SerialPortInfo> ports = portlist::serialPortsHere();
    writeStandardOutput(json ? portsJson(ports) : portsText(ports, platform::standardOutputIsTerminal()));
    // An empty list still counts as success.
    if (ports.empty() && !json)
        console.message("no serial port found");
    return kExitOk;
}

} // namespace boardctl
