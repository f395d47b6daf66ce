// Whether a reply was complete: the one rule behind exit status 1 and the warning line,
// for the scopes' records and the VARO polls alike.
#pragma once

#include "Record.h"

#include <string>

namespace boardctl {

// Every expected byte came, and nothing after them.
bool replyComplete(const record::Reply &reply);
// "2051 of 4101 bytes", as the record's reply line words it.
std::string replyText(const record::Reply &reply);

} // namespace boardctl
