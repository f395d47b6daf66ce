#include "registry/RecordFiles.h"

#include "registry/Registry.h"

namespace registry {

record::Record parseRecord(std::string_view text, const board::ScopeBoard *expected)
{
    return record::parseRecord(text, scopeBoards(), expected);
}

record::Record loadRecord(const std::filesystem::path &path, const board::ScopeBoard *expected)
{
    return record::loadRecord(path, scopeBoards(), expected);
}

record::Record readRecord(std::istream &in, const board::ScopeBoard *expected)
{
    return record::readRecord(in, scopeBoards(), expected);
}

} // namespace registry
