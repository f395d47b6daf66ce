// The extension boardhost._boardhost, which the package boardhost re-exports.
#include "python/Analysis.h"
#include "python/Devices.h"
#include "python/Errors.h"
#include "python/ModuleFolder.h"
#include "python/Ports.h"
#include "python/RecordObject.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_boardhost, module)
{
    // Every docstring starts with its own signature, in Python's spelling.
    pybind11::options options;
    options.disable_function_signatures();

    module.doc() = "The Tarnel and Borvis scope boards and the VARO I/O board from Python.";
    module.attr("__version__") = BOARDHOST_VERSION;
    boardhost::useOwnModuleFolder();
    boardhost::registerErrors(module);
    boardhost::registerRecord(module);
    boardhost::registerAnalysis(module);
    boardhost::registerPorts(module);
    boardhost::registerDevices(module);

    // The names are the package's: boardhost.Record, not boardhost._boardhost.Record.
    for (const auto &[name, value] : module.attr("__dict__").cast<pybind11::dict>())
        if (pybind11::hasattr(value, "__module__") && value.attr("__module__").equal(module.attr("__name__")))
            value.attr("__module__") = "boardhost";
}
