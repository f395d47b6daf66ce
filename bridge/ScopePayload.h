// A scope capture's state as JSON on P/N: the record header's fields, numbers as numbers,
// and the measurement columns of boardctl measure, null where a record has none.
//
//   {"board":"tarnel","captured":"2026-12-18T10:00:00.000Z","timebase":"1ms/T.",
//    "seconds_per_sample":5e-05,"trigger_source":"A","edge":"rising","channels":2,
//    "threshold":128,"reply":"4101 of 4101 bytes","a_min":3,...,"b_fundamental_hz":null}
#pragma once

#include "record/Record.h"

#include <string>

namespace bridge {

std::string scopeStateJson(const record::Record &record);

} // namespace bridge
