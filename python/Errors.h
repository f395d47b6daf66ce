// The module's exceptions: boardhost.Error and, under it, PortError, ReplyError and
// RecordError, each with the parts of what boardctl prints as attributes. The libraries'
// own exceptions become these (or OSError for a file the system refused) as they leave
// any binding function.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace boardhost {

// Makes the exception classes, puts them in the module and translates the libraries'
// exceptions from then on.
void registerErrors(pybind11::module_ &module);

// Raises boardhost.Error with the message.
[[noreturn]] void raiseError(const std::string &message);

// Raises ReplyError for a reply that did not come whole: the message as boardctl warns
// ("reply short: 2051 of 4101 bytes"), the record it made as its attribute `record`.
[[noreturn]] void raiseReplyError(const std::string &message, pybind11::object record, int received,
                                  int expected, bool moreFollowed);

} // namespace boardhost
