/*
 * Lets Python load a record file and compute a record's measurements and spectrum, with the
 * results as plain Python and NumPy values. Loading yields the wrapped record that the other two
 * take as their argument. The file reading and the spectrum run with the interpreter lock
 * released, so Python objects are made only before or after those blocks.
 */
#include "python/Analysis.h"

#include "analysis/FrequencyTable.h"
#include "analysis/MeasureColumns.h"
#include "measure/Fourier.h"
#include "measure/WindowFunction.h"
#include "python/Errors.h"
#include "python/RecordObject.h"
#include "registry/RecordFiles.h"

#include <pybind11/numpy.h>
#include <pybind11/stl/filesystem.h>

#include <limits>
#include <optional>
#include <vector>

namespace py = pybind11;

namespace boardhost {
namespace {

py::object loadRecord(const std::filesystem::path &path)
{
    record::Record loaded;
    {
        // No Python object may be touched in this block. An exception leaving it takes the lock
        // again on the way out, before it is turned into a Python one.
        py::gil_scoped_release unlocked;
        loaded = registry::loadRecord(path);
    }
    return wrapRecord(std::move(loaded));
}

py::dict measureRecord(const RecordObject &record)
{
    py::dict columns;
    // The capture's time as the row's first field gives it; the record's `captured` is the
    // same as a datetime.
    columns["time"] = py::str(record::formatTimestamp(record.record().captured));
    // A dict keeps insertion order, so the keys follow the order of measureColumns. Both arms are
    // made py::object because float_ and none have no common type.
    for (const analysis::Column &column :
         analysis::measureColumns(record.record(), analysis::measuresB(record.record())))
        columns[py::str(column.name)] = column.value ? py::object(py::float_(*column.value)) : py::none();
    return columns;
}

// A level missing from the table is NaN in the array.
py::array_t<double> levelsArray(const std::vector<std::optional<double>> &levels)
{
    py::array_t<double> array(py::ssize_t(levels.size()));
    double *at = array.mutable_data();
    // NaN keeps the row in place, so that index i still belongs to frequency i: levels {-3.0,
    // none} become [-3.0, nan].
    for (std::size_t i = 0; i < levels.size(); ++i)
        at[i] = levels[i].value_or(std::numeric_limits<double>::quiet_NaN());
    return array;
}

py::tuple spectrumOf(const RecordObject &record, const std::string &windowName)
{
    const std::optional<measure::WindowFunction> window = measure::windowFromName(windowName);
    if (!window)
        throw py::value_error("window: '" + windowName + "' is not hann, rect, hamming or blackman-harris");
    if (std::string whyNot; !measure::spectraAvailable(whyNot))
        raiseError("no spectra here: " + whyNot);
    analysis::Spectrum table;
    {
        // The caller's argument keeps the record alive while the lock is away, and the window name
        // was resolved before.
        py::gil_scoped_release unlocked;
        table = analysis::spectrum(record.record(), *window);
    }
    // Given no owner for the data, the array copies it, so it does not depend on `table`, which
    // ends with this call.
    py::array_t<double> frequency(py::ssize_t(table.frequencyHz.size()), table.frequencyHz.data());
    // withB decides between an array and None, so a one-channel record is told apart from a
    // channel B whose levels are all NaN.
    return py::make_tuple(std::move(frequency), levelsArray(table.aDbfs),
                          table.withB ? py::object(levelsArray(table.bDbfs)) : py::none());
}

} // namespace

void registerAnalysis(py::module_ &module)
{
    module.def("load", &loadRecord, py::arg("path"),
               "load(path) -> Record\n\n"
               "Reads a record file as the windows and boardctl measure read it: strictly, refusing\n"
               "one that does not hold together with RecordError (its line and reason), and one that\n"
               "cannot be opened with OSError. Other tools' spellings of the same are read too.");
    module.def("measure", &measureRecord, py::arg("record"),
               "measure(record) -> dict[str, str | float | None]\n\n"
               "The row of boardctl measure over the whole record, keyed by its column names in its\n"
               "order: 'time' (the capture's time as the row writes it), then the measurements\n"
               "('a_min', 'a_max', ..., 'b_fundamental_hz'; channel B's only for a record with B):\n"
               "levels in sample units, times in seconds, frequencies in Hz, duty in percent. None\n"
               "where the channel has no such value.");
    // The default window goes through windowFromName like a typed one, so it must stay a name that
    // function knows.
    module.def("spectrum", &spectrumOf, py::arg("record"), py::arg("window") = "hann",
               "spectrum(record, window='hann') -> (frequency_hz, a_dbfs, b_dbfs)\n\n"
               "The spectrum of each channel over the whole record, as boardctl spectrum's table:\n"
               "float64 arrays of its rows' frequencies and each channel's level in dB relative to\n"
               "a full-scale sine, NaN where the table has none (a channel cut short has fewer\n"
               "bins; one with fewer than 8 samples none). b_dbfs is None for one channel. window:\n"
               "'hann', 'rect', 'hamming' or 'blackman-harris'.");
}

} // namespace boardhost
