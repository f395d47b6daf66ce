/*
 * Splits text into UTF-8 characters, escapes those a message must not carry raw and stops at a
 * limit that counts characters of the input, not of the output.
 */
#include "text/Quoted.h"

#include "text/Utf8.h"

#include <cstdint>

namespace text {
namespace {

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

} // namespace

std::string printable(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested only while text remains, so a text of exactly maxChars characters gets no "…".
        // With kWhole the count never gets this far.
        if (chars == maxChars)
            return out + "…";
        const std::size_t length = utf8Length(text.substr(at));
        // A byte that starts no character is taken alone, so the loop moves on by at least one
        // byte.
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        const auto first = std::uint8_t(character[0]);
        if (length == 0 || first < 0x20 || first == 0x7F) {
            appendEscape(out, first);
        } else if (isC1Control(character)) {
            // Escapes byte by byte, so U+009B shows as \xc2\x9b.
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
