/*
 * Decodes the character at the start of a text and accepts it only when its lead byte,
 * continuation bytes and code point all fit; callers step through a text by the length returned.
 */
#include "text/Utf8.h"

#include <cstdint>

namespace text {

std::size_t utf8Length(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t first = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (first < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte characters need no overlong
    // test further down.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads `length` bytes.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Six bits per continuation byte: E2 80 A6 goes 0x2, 0x80, 0x2026.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Lead byte F4 still lets F4 90 80 80 through to here, which is 0x110000.
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

bool isC1Control(std::string_view character)
{
    return character.size() == 2 && std::uint8_t(character[0]) == 0xC2
           && std::uint8_t(character[1]) <= 0x9F;
}

} // namespace text
