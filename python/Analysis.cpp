#include "Analysis.h"

#include "RecordObject.h"

#include "RecordFile.h"

#include <pybind11/stl/filesystem.h>

namespace py = pybind11;

namespace boardhost {

void registerAnalysis(py::module_ &module)
{
    module.def(
        "load",
        [](const std::filesystem::path &path) {
            record::Record loaded;
            {
                py::gil_scoped_release unlocked;
                loaded = record::loadRecord(path);
            }
            return wrapRecord(std::move(loaded));
        },
        py::arg("path"),
        "load(path) -> Record\n\n"
        "Reads a record file as the windows and boardctl measure read it: strictly, refusing a\n"
        "file that does not hold together with RecordError (its line and reason), and one that\n"
        "cannot be opened with OSError.");
}

} // namespace boardhost
