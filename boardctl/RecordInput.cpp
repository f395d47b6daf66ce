/*
 * Reads one record from a named file or from standard input.
 */
#include "RecordInput.h"

#include "RecordFile.h"

#include <iostream>

namespace boardctl {

record::Record readNamedRecord(const std::string &name)
{
    if (name != "-")
        return record::loadRecord(name);
    try {
        return record::readRecord(std::cin);
    } catch (record::RecordError &error) {
        // Caught by reference, so the rethrown error carries the name.
        error.path = name;
        throw;
    }
}

} // namespace boardctl
