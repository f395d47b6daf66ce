/*
 * Loads the named record from a file or standard input, and puts the name into errors from
 * standard input.
 */
#include "boardctl/RecordInput.h"

#include "registry/RecordFiles.h"

#include <iostream>

namespace boardctl {

record::Record readNamedRecord(const std::string &name)
{
    if (name != "-")
        return registry::loadRecord(name);
    try {
        return registry::readRecord(std::cin);
    } catch (record::RecordError &error) {
        error.path = name;
        throw;
    }
}

} // namespace boardctl
