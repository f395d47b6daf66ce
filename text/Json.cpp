/*
 * Takes the text apart one UTF-8 character at a time and copies, escapes or replaces each, so the
 * returned literal, its quotes included, is valid UTF-8 whatever bytes came in.
 */
#include "text/Json.h"

#include "text/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace text {
namespace {

void appendUnicodeEscape(std::string &out, std::uint32_t codePoint)
{
    // Room for the six characters of an escape and the NUL: callers pass values up to 0xFFFD, so
    // four hex digits are enough.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
    out += escape;
}

} // namespace

std::string jsonString(std::string_view text)
{
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8Length(text.substr(at));
        if (length == 0) {
            appendUnicodeEscape(out, kReplacement);
            // Skips one byte only, so the cut sequence E2 80 gives two replacements.
            ++at;
            continue;
        }
        const std::string_view character = text.substr(at, length);
        const auto first = std::uint8_t(character[0]);
        if (first == '"' || first == '\\') {
            out += '\\';
            out += char(first);
        } else if (first < 0x20 || first == 0x7F) {
            appendUnicodeEscape(out, first);
        } else if (isC1Control(character)) {
            // For U+0080..U+009F the second byte equals the code point: C2 9B is U+009B.
            appendUnicodeEscape(out, std::uint8_t(character[1]));
        } else {
            out += character;
        }
        at += length;
    }
    return out + "\"";
}

} // namespace text
