/*
 * Turns arbitrary bytes into text fit for a message. printable() walks the input one character at
 * a time: utf8Length() measures the next one, which is then copied, or escaped when it is a
 * control character or not valid UTF-8. quoted() puts the marks around the result, outside the
 * character limit.
 */
#include "Quoted.h"

#include <cstdint>

namespace text {
namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when its first byte
// starts none there (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point above U+10FFFF).
std::size_t utf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t first = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (first < 0x80)
        return 1;
    // 0xC0 and 0xC1 could start only overlong forms, so the range begins at 0xC2 and two-byte
    // characters need no overlong check below.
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
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

void appendEscape(std::string &out, std::uint8_t byte)
{
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// C1 controls (U+0080..U+009F) act on terminals as the C0 ones do.
bool isC1Control(std::string_view character)
{
    return character.size() == 2 && std::uint8_t(character[0]) == 0xC2
           && std::uint8_t(character[1]) <= 0x9F;
}

} // namespace

std::string printable(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested before a character is taken, so a text of exactly maxChars characters gets no cut
        // mark.
        if (chars == maxChars)
            return out + "…";
        const std::size_t length = utf8Length(text.substr(at));
        // An invalid sequence advances by a single byte, so the loop always moves on and a valid
        // character right after a bad byte is still recognised.
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        const auto first = std::uint8_t(character[0]);
        if (length == 0 || first < 0x20 || first == 0x7F) {
            appendEscape(out, first);
        } else if (isC1Control(character)) {
            appendEscape(out, first);
            appendEscape(out, std::uint8_t(character[1]));
        } else {
            out += character;
        }
        at += character.size();
        ++chars;
    }
    return out;
}

std::string quoted(std::string_view text, char mark, std::size_t maxChars)
{
    return mark + printable(text, maxChars) + mark;
}

} // namespace text
