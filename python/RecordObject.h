// boardhost.Record: one scope record, the C++ record itself with its samples as NumPy
// arrays.
//
// The record made by the capture or the reader is moved in whole and never changed, so
// that save() writes it byte for byte as boardctl does and measure() and spectrum() see
// what boardctl sees. `a` and `b` are made from it on first use, the one copy of the
// samples: uint8 arrays owned by NumPy (the record's samples are int32, -1 where no byte
// came), read-only, shown as masked arrays whose mask marks the samples that did not come
// (the file's empty fields); a record that came whole has no mask.
#pragma once

#include "record/Record.h"

#include <pybind11/pybind11.h>

#include <optional>

namespace boardhost {

// A channel's samples as NumPy holds them.
struct Samples {
    pybind11::object data;   // uint8, read-only
    pybind11::object mask;   // bool, read-only, or numpy.ma.nomask
};

class RecordObject {
public:
    explicit RecordObject(record::Record record) : m_record(std::move(record)) {}

    const record::Record &record() const { return m_record; }

    pybind11::object a() const;
    pybind11::object b() const;   // None for one channel
    pybind11::object t() const;

private:
    record::Record m_record;
    mutable std::optional<Samples> m_a, m_b;   // made on first use
    mutable pybind11::object m_t;
};

void registerRecord(pybind11::module_ &module);

// The Python object that owns the record.
pybind11::object wrapRecord(record::Record record);

} // namespace boardhost
