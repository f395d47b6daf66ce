// The record a command line names: a file, or for "-" the one record on standard input.
#pragma once

#include "record/Record.h"

#include <string>

namespace boardctl {

// Read strictly, as the windows open a file; throws record::RecordError naming `name`.
record::Record readNamedRecord(const std::string &name);

} // namespace boardctl
