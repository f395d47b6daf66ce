// Untrusted text (a device name, an adapter's serial number) as a JSON string that every
// JSON reader takes: quotes and backslashes escaped, C0 controls, DEL and the C1 controls
// as \u escapes, and each byte that is no part of a UTF-8 character replaced by U+FFFD,
// since a JSON text is UTF-8 throughout. Other UTF-8 passes as it is.
//
//   jsonString("/dev/ttyUSB0")      "/dev/ttyUSB0"
//   jsonString("a\"b\x1b")          "a\"b\u001b"
//   jsonString("caf\xe9")           "caf\ufffd"
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string jsonString(std::string_view text);

} // namespace text
