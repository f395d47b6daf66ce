// A record's time as Python has it: an aware datetime in UTC, to the millisecond.
#pragma once

#include "record/Record.h"

#include <pybind11/pybind11.h>

namespace boardhost {

pybind11::object utcDatetime(record::Timestamp time);

} // namespace boardhost
