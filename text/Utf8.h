// Telling UTF-8 characters from bytes that form none, for the writers that must not pass
// either a broken character or a control character on (messages, JSON).
//
//   utf8Length("\xc3\xa4x")   2
//   utf8Length("\xff")        0: no character starts there
//   isC1Control("\xc2\x9b")   true: U+009B, which a terminal takes as CSI
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The length of the UTF-8 character at the start of `text`, or 0 when its first byte
// starts none there (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point above U+10FFFF).
std::size_t utf8Length(std::string_view text);

// Whether `character`, one whole UTF-8 character, is a C1 control (U+0080..U+009F); they
// act on terminals as the C0 ones do.
bool isC1Control(std::string_view character);

} // namespace text
