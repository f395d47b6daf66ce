// The record reader over every board the registry lists, for whoever opens a record without
// knowing its board beforehand (record/RecordFile.h for the format and the errors).
#pragma once

#include "record/RecordFile.h"

namespace registry {

record::Record parseRecord(std::string_view text, const board::ScopeBoard *expected = nullptr);
record::Record loadRecord(const std::filesystem::path &path, const board::ScopeBoard *expected = nullptr);
record::Record readRecord(std::istream &in, const board::ScopeBoard *expected = nullptr);

} // namespace registry
