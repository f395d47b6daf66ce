/*
 * Creates the module's exception classes, with Error as their base, and turns C++ failures into
 * Python exceptions by two routes. A library exception leaving a binding function reaches the
 * registered translator, which sets the Python error and returns; the raise functions set the
 * error themselves and then throw error_already_set. Both routes find the classes through one
 * shared static, so registerErrors must run before either, and both need the interpreter lock
 * held.
 */
#include "python/Errors.h"

#include "device/FileMessages.h"
#include "device/PortError.h"
#include "files/FileError.h"
#include "record/RecordError.h"

#include <exception>
#include <initializer_list>
#include <utility>

namespace py = pybind11;

namespace boardhost {
namespace {

// The classes live as long as the module, which holds them; these handles only find them.
struct ErrorTypes {
    // Null until registerErrors fills them. They hold no reference counts, so destroying the
    // static at process exit releases nothing.
    py::handle error, portError, replyError, recordError;
};

// The translator is a lambda without captures, so it reaches the classes through this function.
ErrorTypes &errorTypes()
{
    static ErrorTypes types;
    return types;
}

py::handle newErrorType(py::module_ &module, const char *name, const char *doc, py::handle base)
{
    const std::string qualified = "boardhost." + std::string(name);
    PyObject *type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base.ptr(), nullptr);
    if (!type)
        throw py::error_already_set();
    // add_object takes a reference of its own while the temporary gives up the one the class was
    // created with. From here on the module's reference keeps the returned bare pointer valid.
    module.add_object(name, py::reinterpret_steal<py::object>(type));
    return type;
}

using Attributes = std::initializer_list<std::pair<const char *, py::object>>;

// Sets the Python error: an instance of `type` with `message` and the attributes.
void setError(py::handle type, const std::string &message, Attributes attributes)
{
    py::object error = type(message);
    for (const auto &[name, value] : attributes)
        error.attr(name) = value;
    // PyErr_SetObject takes its own references, so the local instance may go out of scope.
    PyErr_SetObject(type.ptr(), error.ptr());
}

py::object orNone(const std::string &text)
{
    return text.empty() ? py::none() : py::object(py::str(text));
}

// A file the system would not open is what Python's own open() raises for it:
// FileNotFoundError, PermissionError and the like, chosen by OSError from the number.
void setSystemError(const std::error_code &code, const std::filesystem::path &path)
{
    // Called with number, text and file name, OSError returns an instance of the matching
    // subclass: ENOENT gives FileNotFoundError, EACCES gives PermissionError.
    py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(code.value(), code.message(),
                                                                           path.string());
    // The type is read from the instance, not given as OSError, so that it names the subclass just
    // chosen.
    PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(error.ptr())), error.ptr());
}

void setRecordError(const record::RecordError &error)
{
    // An open failure without a system reason has no number to choose an OSError by, so it goes on
    // to become a RecordError.
    if (error.problem == record::Problem::CannotOpen && error.reason) {
        setSystemError(error.reason, error.path);
        return;
    }
    // The reason alone, without the line that boardctl's words put before it.
    record::RecordError withoutLine = error;
    withoutLine.line = 0;
    setError(errorTypes().recordError, device::recordErrorText(error),
             {{"line", error.line > 0 ? py::object(py::int_(error.line)) : py::none()},
              {"reason", py::str(device::recordProblemText(withoutLine))},
              {"path", orNone(error.path.string())}});
}

void setFileError(const files::FileError &error)
{
    if (error.kind() == files::FileError::Kind::System && error.code()) {
        setSystemError(error.code(), error.path());
        return;
    }
    // With no system number to pass, this OSError carries the message alone, and its errno and
    // filename are None.
    PyErr_SetString(PyExc_OSError, device::fileErrorText(error).c_str());
}

} // namespace

void registerErrors(py::module_ &module)
{
    ErrorTypes &types = errorTypes();
    // Error has to exist first, because the three calls below pass it as their base.
    types.error = newErrorType(module, "Error",
                               "What went wrong with a board or a record; every error of boardhost's own is one.",
                               PyExc_Exception);
    types.portError = newErrorType(
        module, "PortError",
        "A port that did not open. str() is what boardctl prints; the attributes are its parts:\n"
        "port (as given), device (the device it means), reason (the system's) and advice (what to do).",
        types.error);
    types.replyError = newErrorType(
        module, "ReplyError",
        "A reply that came short, not at all or too long, raised only by capture(strict=True).\n"
        "Attributes: record (the Record made of what came), received, expected and more_followed.",
        types.error);
    types.recordError = newErrorType(
        module, "RecordError",
        "A record file that is not a record, as the strict reader refuses it. str() names the file\n"
        "and the line; the attributes: path, line (from 1; None for the file as a whole) and reason.",
        types.error);

    // An exception that matches none of the handlers leaves the lambda again, and pybind11 offers
    // it to the next translator.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const device::PortError &error) {
            setError(errorTypes().portError, error.what(),
                     {{"port", py::str(error.port)},
                      {"device", py::str(error.device)},
                      {"reason", py::str(error.reason)},
                      {"advice", py::str(error.advice)}});
        } catch (const record::RecordError &error) {
            setRecordError(error);
        } catch (const files::FileError &error) {
            setFileError(error);
        }
    });
}

void raiseError(const std::string &message)
{
    setError(errorTypes().error, message, {});
    // The constructor picks up the Python error that is set at this moment, so setError has to
    // come first.
    throw py::error_already_set();
}

void raiseReplyError(const std::string &message, py::object record, int received, int expected, bool moreFollowed)
{
    setError(errorTypes().replyError, message,
             {{"record", std::move(record)},
              {"received", py::int_(received)},
              {"expected", py::int_(expected)},
              {"more_followed", py::bool_(moreFollowed)}});
    throw py::error_already_set();
}

} // namespace boardhost
