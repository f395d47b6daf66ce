/*
 * Presents a C++ record to Python: plain fields are read straight from it, while the samples and
 * times become NumPy arrays when first asked for. samplesOf turns a channel into data and mask,
 * which the RecordObject keeps; maskedArray wraps that pair anew for each caller. The getters fill
 * these caches in a const object, so they rely on the interpreter lock, whereas save() reads only
 * the C++ record and gives the lock up.
 */
#include "python/RecordObject.h"

#include "python/Timestamps.h"
#include "record/RecordFile.h"
#include "record/Timebases.h"

#include <pybind11/numpy.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cstdint>
#include <span>

namespace py = pybind11;

namespace boardhost {
namespace {

using board::HeaderKey;

// The reference is released into a bare handle, so no static destructor touches the class after
// the interpreter has shut down. NumPy's module is imported at the first call, not when the
// extension loads.
py::handle maskedArrayType()
{
    // Held for the life of the process, as NumPy itself is.
    static const py::handle type = py::object(py::module_::import("numpy.ma").attr("MaskedArray")).release();
    return type;
}

// Call it after the values are written: pybind11's mutable_data() throws for an array that is not
// writeable.
void makeReadOnly(py::handle array)
{
    array.attr("setflags")(py::arg("write") = false);
}

// The samples as uint8, read-only, and the mask where a sample is missing (else nomask).
Samples samplesOf(std::span<const std::int32_t> samples)
{
    py::array_t<std::uint8_t> data(py::ssize_t(samples.size()));
    std::uint8_t *bytes = data.mutable_data();
    bool missing = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool came = samples[i] != record::kNoData;
        // A missing sample gets 0 as a filler, since casting its -1 to uint8 would give 255, a
        // value a real sample can have. The filler looks like a real 0 too, so only the mask tells
        // them apart.
        bytes[i] = came ? std::uint8_t(samples[i]) : 0;
        missing = missing || !came;
    }
    makeReadOnly(data);
    py::object mask = py::module_::import("numpy.ma").attr("nomask");
    // The mask array is built in a second pass and only when needed. Samples 12, missing, 200 give
    // the data 12, 0, 200 and the mask false, true, false; a channel without gaps keeps nomask.
    if (missing) {
        py::array_t<bool> absent(py::ssize_t(samples.size()));
        bool *flags = absent.mutable_data();
        for (std::size_t i = 0; i < samples.size(); ++i)
            flags[i] = samples[i] == record::kNoData;
        makeReadOnly(absent);
        mask = std::move(absent);
    }
    return {std::move(data), std::move(mask)};
}

// A masked array of its own over the samples, each time it is asked for: what a caller
// does to its mask stays with that array and never reaches the record.
py::object maskedArray(const Samples &samples)
{
    // With copy=False the new array is a view of the stored data, so asking for a channel
    // repeatedly doesn't copy its samples again.
    py::object masked = maskedArrayType()(samples.data, py::arg("mask") = samples.mask, py::arg("copy") = false);
    makeReadOnly(masked);
    return masked;
}

// The views point at string literals, so they stay valid for any caller. The empty name is left
// for a value outside the three enumerators.
std::string_view sourceName(record::TriggerSource source)
{
    switch (source) {
    case record::TriggerSource::A: return "a";
    case record::TriggerSource::B: return "b";
    case record::TriggerSource::Ext: return "ext";
    }
    return "";
}

std::string_view edgeName(record::Edge edge)
{
    return edge == record::Edge::Rising ? "rising" : "falling";
}

// A header value of the record's board, None where its board's header has no such key.
py::object headerValue(const record::Record &record, HeaderKey key, std::int32_t value)
{
    // None and -1 mean different things to a caller: None says the board's header has no such key,
    // while -1 can be the value of a key it does have, when no byte came.
    return record.board->carries(key) ? py::object(py::int_(value)) : py::none();
}

std::string describe(const record::Record &record)
{
    const std::string channels = record.channels == 1 ? "1 channel" : std::to_string(record.channels) + " channels";
    return "<boardhost.Record " + std::string(record.board->name) + " " + record.timebase + ", "
           + channels + ", " + framing::describe(record.reply) + ", captured "
           + record::formatTimestamp(record.captured) + ">";
}

} // namespace

py::object RecordObject::a() const
{
    // The conversion runs once per record object; later calls only wrap the kept pair again.
    if (!m_a)
        m_a = samplesOf(m_record.a);
    return maskedArray(*m_a);
}

py::object RecordObject::b() const
{
    // An empty vector is what marks a one-channel record here. It is tested before the cache, so
    // no empty array is ever made for it.
    if (m_record.b.empty())
        return py::none();
    if (!m_b)
        m_b = samplesOf(m_record.b);
    return maskedArray(*m_b);
}

py::object RecordObject::t() const
{
    // Unlike a and b, the finished array itself is kept and every caller gets the same object,
    // which works because it is read-only.
    if (!m_t) {
        const board::ScopeBoard &scope = *m_record.board;
        // A record holds one of its board's timebases: the writer and the reader see to it.
        const int timebase = record::timebaseIndex(scope, m_record.timebase).value_or(0);
        // The length comes from the board's samplesPerChannel, not from the size of the sample
        // vectors.
        py::array_t<double> times(scope.samplesPerChannel);
        double *at = times.mutable_data();
        for (int i = 0; i < scope.samplesPerChannel; ++i)
            at[i] = record::sampleTime(scope, timebase, i);
        makeReadOnly(times);
        // Stored only once filled and frozen, so an exception on the way leaves m_t empty and the
        // next call starts over.
        m_t = std::move(times);
    }
    return m_t;
}

// The record is moved into the wrapper and the wrapper into a new Python object, so the samples
// aren't copied on the way. The cast needs the class to be known, so registerRecord must have run.
py::object wrapRecord(record::Record record)
{
    return py::cast(RecordObject(std::move(record)));
}

void registerRecord(py::module_ &module)
{
    using R = RecordObject;
    // No property has a setter and no method alters the record, which lets the cached arrays stay
    // in step with it and lets save() read it without the lock.
    py::class_<R>(module, "Record",
                  "One capture of a scope board, as its record file holds it.\n\n"
                  "Made by Scope.capture() and boardhost.load(); saved with save(). The samples are\n"
                  "read-only NumPy masked arrays of uint8: a sample that did not come is masked (an\n"
                  "empty field in the file), and a record that came whole has no mask. t holds each\n"
                  "sample's time in seconds from the first.")
        .def_property_readonly("board", [](const R &r) { return std::string(r.record().board->name); },
                               "The board's name: 'tarnel' or 'borvis'.")
        .def_property_readonly("timebase", [](const R &r) { return r.record().timebase; },
                               "The timebase as its button says it, e.g. '25us/Teil'.")
        .def_property_readonly("seconds_per_sample", [](const R &r) { return r.record().secondsPerSample; },
                               "Seconds from one sample to the next.")
        .def_property_readonly("captured", [](const R &r) { return utcDatetime(r.record().captured); },
                               "When the capture started: an aware datetime in UTC, to the millisecond.")
        .def_property_readonly("source", [](const R &r) { return std::string(sourceName(r.record().triggerSource)); },
                               "The trigger source, as capture() takes it: 'a', 'b' or 'ext'.")
        .def_property_readonly("edge", [](const R &r) { return std::string(edgeName(r.record().edge)); },
                               "The trigger edge: 'rising' or 'falling'.")
        .def_property_readonly("channels", [](const R &r) { return r.record().channels; },
                               "Channels captured: 1 (A only) or 2.")
        .def_property_readonly(
            "threshold", [](const R &r) { return headerValue(r.record(), HeaderKey::Threshold, r.record().threshold); },
            "The trigger threshold the board reported, -1 when no byte came; None for a board that reports none.")
        .def_property_readonly(
            "level", [](const R &r) { return headerValue(r.record(), HeaderKey::Level, r.record().level); },
            "The trigger level sent; None for a board that has none.")
        .def_property_readonly(
            "head", [](const R &r) { return headerValue(r.record(), HeaderKey::Head, r.record().head); },
            "The reply's first byte, -1 when none came; None for a board whose reply starts otherwise.")
        .def_property_readonly("a", &R::a, "Channel A: a read-only numpy.ma.MaskedArray of uint8.")
        .def_property_readonly("b", &R::b, "Channel B as a, or None for a one-channel record.")
        .def_property_readonly("t", &R::t, "Each sample's time in seconds (float64), index * seconds_per_sample.")
        .def_property_readonly("expected", [](const R &r) { return r.record().reply.expected; },
                               "Bytes of a whole reply.")
        .def_property_readonly("received", [](const R &r) { return r.record().reply.received; },
                               "Bytes of the reply that came.")
        .def_property_readonly("more_followed", [](const R &r) { return r.record().reply.moreFollowed; },
                               "Whether bytes came beyond the reply's length.")
        .def_property_readonly("complete", [](const R &r) { return r.record().reply.complete(); },
                               "Whether the reply came whole: every byte and nothing more.")
        .def(
            "save",
            [](const R &r, const std::filesystem::path &path) {
                // From here to the end of the call no Python object may be touched. The path is
                // already a C++ value, and the caller's reference keeps the record alive. If
                // saving throws, unwinding takes the lock back before the exception is translated
                // into a Python one.
                py::gil_scoped_release unlocked;
                record::saveRecord(path, r.record());
            },
            py::arg("path"),
            "save(path)\n\nWrites the record file byte for byte as boardctl writes it, whole or not at all\n"
            "(a temporary file renamed into place). Raises OSError when it cannot be written.")
        .def("__repr__", [](const R &r) { return describe(r.record()); });
}

} // namespace boardhost
