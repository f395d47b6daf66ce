/*
 * Gives Python a board on an open port as an object with the operations of its kind. Opening
 * chooses the Python type by whether the device describes a scope, and hands the device to that
 * object, which owns it until it is closed. Operations on the board share one path: arguments are
 * checked and turned into C++ values under the interpreter lock, the exchange runs without the
 * lock on those values alone, and results become Python objects afterwards. A bad argument
 * therefore raises before anything is sent.
 */
#include "python/Devices.h"

#include "board/CaptureOptions.h"
#include "device/Device.h"
#include "python/Errors.h"
#include "python/Exchanges.h"
#include "python/RecordObject.h"
#include "python/Timestamps.h"
#include "registry/Registry.h"

#include <pybind11/stl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace py = pybind11;

namespace boardhost {
namespace {

// One hour. The message in timeoutMs() spells the same limit as 3600 seconds, so the two must
// change together.
constexpr int kMaxTimeoutMs = 3'600'000;

// Used for the texts of type errors; needs the interpreter lock, as it reads the Python object.
std::string typeName(py::handle value)
{
    return Py_TYPE(value.ptr())->tp_name;
}

// A whole number as Python has them (int, NumPy's integers), but not a bool.
std::optional<long long> wholeNumber(py::handle value)
{
    // bool is a subclass of int and would pass the index check, so it is turned away first. A
    // float has no __index__, so 3.0 is not taken as 3.
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        return std::nullopt;
    // PyNumber_Index returns a new reference; stealing it lets the temporary object release it.
    return py::cast<long long>(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())));
}

// The read time-out in milliseconds from seconds; None leaves boardctl's default.
std::optional<int> timeoutMs(py::handle timeout)
{
    if (timeout.is_none())
        return std::nullopt;
    // As in wholeNumber(), True would otherwise pass as the number 1. A str is refused here too,
    // even one that spells a number.
    if (PyBool_Check(timeout.ptr()) || !(PyFloat_Check(timeout.ptr()) || PyIndex_Check(timeout.ptr())))
        throw py::type_error("timeout must be a number of seconds or None, not " + typeName(timeout));
    const double seconds = py::cast<double>(timeout);
    // Rounded to the nearest millisecond before the range check: 0.25 s gives 250, while 0.0004 s
    // gives 0 and is refused below.
    const double ms = std::round(seconds * 1000);
    // NaN compares false with both limits, so only the isfinite test catches it.
    if (!std::isfinite(seconds) || ms < 1 || ms > kMaxTimeoutMs)
        throw py::value_error("timeout: " + std::string(py::repr(timeout))
                              + " is not a time-out from 0.001 to 3600 seconds");
    // The range check above ensures that the value fits an int.
    return int(ms);
}

// A capture option's value as boardctl's command line spells it: a str as it is, a whole
// number in decimal.
std::string optionText(const std::string &name, py::handle value)
{
    // The text is not checked here; applyOption judges it. level='128' and level=128 therefore
    // give the same text.
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (const std::optional<long long> number = wholeNumber(value))
        return std::to_string(*number);
    throw py::type_error(name + " must be str or int, not " + typeName(value));
}

// Gives a TypeError for a value that is no whole number and a ValueError for one out of range;
// `name` is the Python argument's name, for the message.
int byteValue(const char *name, py::handle value)
{
    const std::optional<long long> number = wholeNumber(value);
    if (!number)
        throw py::type_error(std::string(name) + " must be int, not " + typeName(value));
    // Checked while still a long long, so that 256 is refused and not narrowed to some other
    // number.
    if (*number < 0 || *number > 255)
        throw py::value_error(std::string(name) + ": " + std::to_string(*number) + " is not a byte (0 to 255)");
    return int(*number);
}

// A device and its exchanges; Scope and Varo add their board's operations.
class DeviceObject {
public:
    // The names are copied out of the device because close() destroys it, while the properties and
    // repr() still have to answer. The copies read m_device, so it must stay declared before them.
    // The interrupt callback holds `this`, so the object must stay at one address.
    explicit DeviceObject(std::unique_ptr<device::Device> device)
        : m_device(std::move(device)), m_board(m_device->boardName()), m_port(m_device->port()),
          m_deviceName(m_device->device()), m_exchanges([this] { m_device->interrupt(); })
    {
    }
    virtual ~DeviceObject() = default;

    const std::string &board() const { return m_board; }
    const std::string &port() const { return m_port; }
    const std::string &deviceName() const { return m_deviceName; }
    // An empty m_device is the only mark of a closed object; repr() and exchange() test the same
    // pointer.
    bool closed() const { return !m_device; }

    void close()
    {
        // The device is dropped through m_exchanges and not directly, because another thread may
        // be in an exchange that uses it. Resetting an empty pointer does nothing, so closing
        // twice does no harm.
        m_exchanges.finish([this] { m_device.reset(); });
    }

    std::string repr(const char *type) const
    {
        return "<boardhost." + std::string(type) + " " + m_board + " on " + m_deviceName
               + (m_device ? "" : " (closed)") + ">";
    }

protected:
    // Runs `exchange` with the device in this thread's turn, the interpreter lock released.
    template <typename Exchange>
    void exchange(Exchange exchange)
    {
        // The test for a closed device stands inside the callback because another thread may close
        // it while this one waits for its turn; tested earlier, the answer could be out of date.
        // Callbacks must not touch Python objects, and what they capture by reference must live
        // until run() returns.
        m_exchanges.run([&] {
            if (!m_device)
                throw py::value_error("I/O operation on a closed device");
            exchange(*m_device);
        });
    }

private:
    // Owned here alone; the exchanges get it as a plain reference that they must not keep.
    std::unique_ptr<device::Device> m_device;
    std::string m_board;
    std::string m_port;
    std::string m_deviceName;
    Exchanges m_exchanges;   // after the device, so that its thread ends first
};

// Adds capturing to the device, using the board's description to interpret the options.
class ScopeObject : public DeviceObject {
public:
    ScopeObject(std::unique_ptr<device::Device> device, const board::ScopeBoard &scope)
        : DeviceObject(std::move(device)), m_scope(scope)
    {
    }

    py::object capture(bool strict, const py::kwargs &options)
    {
        // Starts from the board's defaults and lets each given option overwrite its part, so what
        // the caller leaves out keeps its default. All options are applied before the exchange
        // begins, so a bad one costs no traffic on the line.
        board::ScopeSettings settings = board::defaultSettings(m_scope);
        for (const auto &[key, value] : options) {
            // None means "left out", which lets a caller pass on optional values without sorting
            // them first.
            if (value.is_none())
                continue;
            const std::string name = py::str(key);
            // applyOption changes `settings` and returns nothing, or returns the text of what is
            // wrong. For an option the board has, the name is put before that text; for an unknown
            // one the text stands alone.
            if (const std::optional<std::string> problem =
                    board::applyOption(m_scope, name, optionText(name, value), settings))
                throw py::value_error(board::hasOption(m_scope, name) ? name + ": " + *problem : *problem);
        }
        // Plain C++ values declared outside the exchange: the callback fills them without the
        // interpreter lock, and they are turned into Python objects once it is back.
        record::Record captured;
        std::string problem;
        // The problem's text is fetched in the same turn as the capture, since it needs the
        // device, which another thread may close as soon as the turn ends.
        exchange([&](device::Device &device) {
            captured = device.capture(settings);
            if (!captured.reply.complete())
                problem = device.replyProblem(captured.reply);
        });
        // Copied before the record is moved from on the next line; the strict check below still
        // needs it.
        const framing::ReplyVerdict reply = captured.reply;
        py::object made = wrapRecord(std::move(captured));
        // The record is wrapped first even in strict mode, because the error carries it. Without
        // strict, an incomplete reply is returned like a complete one and the caller has to look
        // at the record.
        if (strict && !reply.complete())
            raiseReplyError(problem, made, reply.received, reply.expected, reply.moreFollowed);
        return made;
    }

    // Reads only the board's description, not the port, so it also works on a closed device.
    py::tuple timebases() const
    {
        py::tuple captions(m_scope.timebases.size());
        for (std::size_t i = 0; i < m_scope.timebases.size(); ++i)
            captions[i] = py::str(std::string(m_scope.timebases[i].caption));
        return captions;
    }

private:
    // A reference, not a copy: the description must outlive this object, even past close(),
    // because timebases() still reads it then.
    const board::ScopeBoard &m_scope;
};

// One poll of an I/O board and when it started.
struct Reading {
    record::Timestamp time;
    board::IoReading inputs;

    // The panel leaves an input blank when an answer before it did not come: so does this.
    template <typename Value>
    py::object analog(const std::array<Value, 4> &values, int input) const
    {
        // `input` runs from 0 to 3 and is not checked here. Both arms have to become a py::object,
        // as the value may be a word, a voltage or None.
        return inputs.analogInStep(input) ? py::cast(values[std::size_t(input)]) : py::none();
    }
    // Serves both the words and the volts, so ain and ain_v have None in the same places.
    template <typename Value>
    py::tuple analogs(const std::array<Value, 4> &values) const
    {
        return py::make_tuple(analog(values, 0), analog(values, 1), analog(values, 2), analog(values, 3));
    }
    py::object digital() const { return inputs.digitalInStep() ? py::cast(inputs.digitalInputs) : py::none(); }
};

// Adds reading the inputs and setting the outputs; each call is one exchange.
class VaroObject : public DeviceObject {
public:
    using DeviceObject::DeviceObject;

    Reading read(py::handle dout)
    {
        // Left empty when dout is None, so that the device can tell "write nothing" from writing
        // 0, which is a valid output byte.
        std::optional<int> value;
        if (!dout.is_none())
            value = byteValue("dout", dout);
        // The time is taken before the exchange, so it does not move with how long the answers
        // take.
        Reading reading{record::now(), {}};
        exchange([&](device::Device &device) { reading.inputs = device.read(value); });
        return reading;
    }

    void writeDout(py::handle value)
    {
        // Converted here and not in the callback, because reading a Python object needs the
        // interpreter lock, which the exchange gives up.
        const int byte = byteValue("value", value);
        exchange([&](device::Device &device) { device.writeDigital(byte); });
    }

    void writeAout(const std::string &output, py::handle value)
    {
        // Only the lower-case letters are taken: 'A' raises ValueError. Past this check the choice
        // below has two cases left, so anything but "a" is output B.
        if (output != "a" && output != "b")
            throw py::value_error("output: '" + output + "' is not 'a' or 'b'");
        const int byte = byteValue("value", value);
        const board::AnalogOutput which = output == "a" ? board::AnalogOutput::A : board::AnalogOutput::B;
        exchange([&](device::Device &device) { device.writeAnalog(which, byte); });
    }
};

py::object openDevice(const std::string &board, const std::string &port, py::handle timeout)
{
    // Read before the lock is released, since it looks into a Python object. An empty result goes
    // on to Device::open, which leaves the default in force.
    const std::optional<int> ms = timeoutMs(timeout);
    std::unique_ptr<device::Device> opened;
    {
        // Opening a port can take a while, above all one on the network; other Python threads run
        // meanwhile.
        py::gil_scoped_release unlocked;
        opened = device::Device::open(board, port, ms);
    }
    // The description's pointer is fetched before the device is moved into the new object; after
    // the move `opened` is empty and could not be asked. The cast hands the object's ownership to
    // Python.
    if (const board::ScopeBoard *scope = opened->scope())
        return py::cast(std::make_unique<ScopeObject>(std::move(opened), *scope));
    return py::cast(std::make_unique<VaroObject>(std::move(opened)));
}

// The boards and their capture options, as help() shows them.
std::string boardList()
{
    std::string text;
    // One line for each scope board: four spaces, the name and a colon, then every option with a
    // space before it, as in "    name: option option". The indent matches the option list in
    // capture()'s help text.
    for (const board::ScopeBoard *scope : registry::scopeBoards()) {
        text += "    " + std::string(scope->name) + ":";
        for (const std::string_view name : board::optionNames(*scope))
            text += " " + std::string(name);
        text += "\n";
    }
    return text;
}

} // namespace

// Registers the Python types, then open(), which returns them. The order matters: pybind11 needs
// Device known before Scope and Varo can name it as their base. None of the types gets a
// constructor, so Python code obtains a device from open() and a Reading from read().
void registerDevices(py::module_ &module)
{
    py::class_<DeviceObject>(module, "Device",
                             "A board opened on a port, from boardhost.open(). A context manager: the port is\n"
                             "closed at the end of the with block, by close(), or when the object goes.")
        .def_property_readonly("board", &DeviceObject::board, "The board's name: 'tarnel', 'borvis' or 'varo'.")
        .def_property_readonly("port", &DeviceObject::port, "The port as given to open().")
        .def_property_readonly("device", &DeviceObject::deviceName, "The device it opened, e.g. '/dev/ttyUSB0'.")
        .def_property_readonly("closed", &DeviceObject::closed, "Whether close() has been called.")
        .def("close", &DeviceObject::close,
             "close()\n\nCloses the port; a capture of another thread under way is cut short first.\n"
             "Closing a closed device does nothing.")
        .def("__enter__", [](py::object self) { return self; }, "__enter__() -> the device itself")
        .def(
            "__exit__", [](DeviceObject &self, py::args) { self.close(); },
            "__exit__(*exception)\n\nCloses the device; an exception of the with block goes on.")
        .def("__repr__", [](const DeviceObject &self) { return self.repr("Device"); });

    // `strict` is a named argument of its own, so it never reaches the options that capture()
    // hands to applyOption; the other keywords arrive there unchecked. The help text is put
    // together once, at registration, and pybind11 copies it, so the temporary string behind
    // c_str() may go afterwards.
    py::class_<ScopeObject, DeviceObject>(
        module, "Scope",
        "A scope board (tarnel, borvis): capture() makes a Record as boardctl's capture and the\n"
        "windows do.")
        .def("capture", &ScopeObject::capture, py::kw_only(), py::arg("strict") = false,
             ("capture(*, timebase=None, source=None, edge=None, channels=None, level=None, strict=False)"
              " -> Record\n\n"
              "One capture, exactly as boardctl <board> capture makes it, with its options by the\n"
              "same names and values; one left out (or None) is boardctl's default:\n"
              "    timebase  the caption ('25us/Teil', '75ms/T.') or its short form ('25us', '75ms');\n"
              "              default the board's first (see timebases)\n"
              "    source    'a', 'b' or 'ext' (default 'a')\n"
              "    edge      'rising' or 'falling' (default 'rising')\n"
              "    channels  1 or 2 (default 2)\n"
              "    level     the trigger level, 0 to 255 (default the window's)\n"
              "The boards' options:\n"
              + boardList()
              + "An option the board does not have, or a value it does not take, raises ValueError,\n"
                "a value of the wrong type TypeError, before anything is sent.\n\n"
                "A reply that came short, not at all or too long is in the record (complete, received,\n"
                "expected, the missing samples masked), as the windows and the files keep it; with\n"
                "strict=True it raises ReplyError instead, the record in its attribute. The wait for\n"
                "the board lets other Python threads run; Ctrl+C ends it at once with\n"
                "KeyboardInterrupt, and the next capture works as ever.")
                 .c_str())
        .def_property_readonly("timebases", &ScopeObject::timebases,
                               "The board's timebases as their buttons name them, the first the default.")
        .def("__repr__", [](const ScopeObject &self) { return self.repr("Scope"); });

    // The properties build their tuples anew at each access from the stored poll; reading them
    // sends nothing to the board.
    py::class_<Reading>(module, "Reading",
                        "One poll of the VARO board's inputs. An input whose answer came after one that did\n"
                        "not is None, as the panel leaves it blank.")
        .def_property_readonly("time", [](const Reading &r) { return utcDatetime(r.time); },
                               "When the poll started: an aware datetime in UTC.")
        .def_property_readonly("ain", [](const Reading &r) { return r.analogs(r.inputs.words); },
                               "The four analog inputs A to D as the board's words, 0 to 1023.")
        .def_property_readonly("ain_v", [](const Reading &r) { return r.analogs(r.inputs.volts); },
                               "The four analog inputs in volts, as the panel shows them.")
        .def_property_readonly("din", &Reading::digital, "The eight digital inputs as a byte, 0 to 255.")
        .def_property_readonly("complete", [](const Reading &r) { return r.inputs.complete; },
                               "Whether every answer came, and nothing after them.")
        .def("__repr__", [](const Reading &r) {
            // Shows the inputs through the same functions as the properties, so a blank input
            // appears as None here too.
            return "<boardhost.Reading ain=" + std::string(py::repr(r.analogs(r.inputs.words)))
                   + " din=" + std::string(py::repr(r.digital())) + (r.inputs.complete ? "" : " (incomplete)")
                   + ">";
        });

    // close(), the with block and the naming properties come from Device; only repr is defined
    // again, to show this type's name.
    py::class_<VaroObject, DeviceObject>(module, "Varo",
                                         "The VARO I/O board: its inputs read, its outputs set, as boardctl varo does.")
        .def("read", &VaroObject::read, py::arg("dout") = py::none(),
             "read(dout=None) -> Reading\n\n"
             "One poll of the inputs, as boardctl varo read makes it; with dout (0 to 255) the eight\n"
             "digital outputs are written first, as the panel's tick and --dout do.")
        .def("write_dout", &VaroObject::writeDout, py::arg("value"),
             "write_dout(value)\n\nSets the eight digital outputs to the byte value (0 to 255).")
        .def("write_aout", &VaroObject::writeAout, py::arg("output"), py::arg("value"),
             "write_aout(output, value)\n\nSets analog output 'a' or 'b' to value (0 to 255, 0.02 V a step).")
        .def("__repr__", [](const VaroObject &self) { return self.repr("Varo"); });

    // `timeout` is taken as a raw Python object so that timeoutMs() can tell None, bool and
    // numbers apart; a double parameter would have been converted before that check.
    module.def("open", &openDevice, py::arg("board"), py::arg("port") = "COM1", py::arg("timeout") = py::none(),
               "open(board, port='COM1', timeout=None) -> Scope | Varo\n\n"
               "Opens the board's port with its line settings: board 'tarnel' or 'borvis' gives a\n"
               "Scope, 'varo' a Varo. port is what boardctl --port takes: COM1, COM2 (any COMn: the\n"
               "device in the environment variable SERIAL_COMn, else the one chosen under Ports...\n"
               "in the windows, else /dev/ttyS<n-1>), a device path, rfc2217://HOST:PORT or\n"
               "tcp://HOST:PORT. timeout: the read time-out in seconds; None is boardctl's default\n"
               "(a scope: the timebase's recording time plus 2 s). A port that does not open raises\n"
               "PortError with the device, the reason and what to do; an unknown board ValueError.\n\n"
               "    with boardhost.open('tarnel', port='/dev/ttyUSB0') as scope:\n"
               "        record = scope.capture(timebase='1ms')");
}

} // namespace boardhost
