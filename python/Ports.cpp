/*
 * Shows the port list to Python as two read-only classes, Port and UsbAdapter, and the function
 * ports() that returns the Port objects. The listing itself is done by
 * portlist::serialPortsHere(); the code here converts its results and gives empty texts as None,
 * both in the properties and in the repr strings.
 */
#include "python/Ports.h"

#include "portlist/SerialPorts.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace py = pybind11;

namespace boardhost {
namespace {

// Nothing to say is None, as the JSON's null.
std::optional<std::string> orNone(const std::string &text)
{
    // The optional becomes None or a str through pybind11/stl.h.
    return text.empty() ? std::nullopt : std::optional(text);
}

// For the repr strings only: a missing text reads None without quotes, so it can't be taken for a
// text that says 'None'.
std::string quotedOrNone(const std::string &text)
{
    return text.empty() ? "None" : "'" + text + "'";
}

} // namespace

void registerPorts(py::module_ &module)
{
    using Usb = portlist::UsbAdapter;
    py::class_<Usb>(module, "UsbAdapter", "The USB adapter behind a port, as it names itself.")
        .def_readonly("vendor_id", &Usb::vendorId, "Four lower-case hex digits, e.g. '0403'.")
        .def_readonly("product_id", &Usb::productId, "Four lower-case hex digits, e.g. '6001'.")
        .def_property_readonly("vendor", [](const Usb &u) { return orNone(u.vendor); }, "The maker, or None.")
        .def_property_readonly("product", [](const Usb &u) { return orNone(u.product); }, "The product, or None.")
        .def_property_readonly("serial", [](const Usb &u) { return orNone(u.serial); },
                               "The adapter's serial number, or None.")
        .def("__repr__", [](const Usb &u) {
            // An adapter 0403:6001 that gives only the product X reads <boardhost.UsbAdapter
            // 0403:6001 vendor=None product='X' serial=None>.
            return "<boardhost.UsbAdapter " + u.vendorId + ":" + u.productId + " vendor=" + quotedOrNone(u.vendor)
                   + " product=" + quotedOrNone(u.product) + " serial=" + quotedOrNone(u.serial) + ">";
        });

    using Port = portlist::SerialPortInfo;
    py::class_<Port>(module, "Port", "A serial port that could hold a board, as boardctl ports lists it.")
        .def_readonly("device", &Port::device, "The device to open, e.g. '/dev/ttyUSB0'.")
        .def_readonly("com", &Port::comNames, "The COMn names that lead to it, e.g. ['COM1'].")
        .def_property_readonly("by_id", [](const Port &p) { return orNone(p.byId); },
                               "Its /dev/serial/by-id/ name, which stays the same in any USB socket, or None.")
        .def_readonly("usb", &Port::usb, "The UsbAdapter behind it, or None.")
        .def("__repr__", [](const Port &p) {
            std::string com;
            // The first name gets just its opening quote, later ones a comma before it: COM1 and
            // COM3 give 'COM1', 'COM3', and no names leave the brackets empty.
            for (const std::string &name : p.comNames)
                com += (com.empty() ? "'" : ", '") + name + "'";
            return "<boardhost.Port '" + p.device + "' com=[" + com + "] by_id=" + quotedOrNone(p.byId) + ">";
        });

    // The guard releases the interpreter lock while the lambda runs, so the lambda must not touch
    // Python objects. The lock is back before pybind11 converts the result to a list.
    module.def(
        "ports", [] { return portlist::serialPortsHere(); }, py::call_guard<py::gil_scoped_release>(),
        "ports() -> list[Port]\n\n"
        "The serial ports of this machine that could hold a board, USB adapters first, as\n"
        "boardctl ports lists them: device, com (the COMn names leading there), by_id and usb.");
}

} // namespace boardhost
