// Parses port mode strings and maps port names to device paths.
#include "serial/ModeString.h"

#include "serial/ComDevices.h"
#include "text/Decimal.h"
#include "text/Quoted.h"
#include "text/WhyNot.h"

#include <algorithm>
#include <vector>

namespace {

using text::fail;
using text::parseDecimal;

// Changes ASCII letters only, whatever the locale; other characters come back as they are.
char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Keeps empty fields, so a missing setting is not skipped: "9600,,8,1" gives four fields with the
// second empty, and an empty text gives one empty field. The views point into the caller's text.
std::vector<std::string_view> splitAtCommas(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        text.remove_prefix(comma + 1);
    }
}

// Like the other field parsers here, writes to `config` only on success. "com12" gives 12; "COM"
// alone is too short and "COM257" is out of range.
bool parsePortName(std::string_view name, PortConfig &config, std::string *whyNot)
{
    const bool hasPrefix = name.size() > 3 && asciiUpper(name[0]) == 'C'
                           && asciiUpper(name[1]) == 'O' && asciiUpper(name[2]) == 'M';
    const std::optional<int> number = hasPrefix ? parseDecimal(name.substr(3)) : std::nullopt;
    if (!number || *number < 1 || *number > kMaxPortNumber)
        return fail(whyNot, "port " + text::quoted(name, '"') + " is not one of COM1..COM256");
    config.portNumber = *number;
    return true;
}

bool parseBaud(std::string_view text, PortConfig &config, std::string *whyNot)
{
    // A plain number is not enough: 14400 is refused because kStandardBauds does not list it.
    const std::optional<int> baud = parseDecimal(text);
    if (!baud || std::find(std::begin(kStandardBauds), std::end(kStandardBauds), *baud)
                     == std::end(kStandardBauds))
        return fail(whyNot, "baud rate " + text::quoted(text, '"') + " is not a standard rate");
    config.baud = *baud;
    return true;
}

bool parseParity(std::string_view text, PortConfig &config, std::string *whyNot)
{
    // Text that is not exactly one character becomes '\0' and falls to the default case, so "EVEN"
    // is refused rather than read as E.
    const char letter = text.size() == 1 ? asciiUpper(text.front()) : '\0';
    switch (letter) {
    case 'N': config.parity = Parity::None; return true;
    case 'E': config.parity = Parity::Even; return true;
    case 'O': config.parity = Parity::Odd; return true;
    default: return fail(whyNot, "parity " + text::quoted(text, '"') + " is not N, E or O");
    }
}

bool parseDataBits(std::string_view text, PortConfig &config, std::string *whyNot)
{
    const std::optional<int> bits = parseDecimal(text);
    if (!bits || *bits < 5 || *bits > 8)
        return fail(whyNot, "data bits " + text::quoted(text, '"') + " is not 5, 6, 7 or 8");
    config.dataBits = *bits;
    return true;
}

bool parseStopBits(std::string_view text, PortConfig &config, std::string *whyNot)
{
    const std::optional<int> bits = parseDecimal(text);
    if (!bits || (*bits != 1 && *bits != 2))
        return fail(whyNot, "stop bits " + text::quoted(text, '"') + " is not 1 or 2");
    config.stopBits = *bits;
    return true;
}

} // namespace

// Puts a port name in front so that the full parser can do the work: ",38400,N,8,1" is read as
// "COM1,38400,N,8,1". The tail must bring its own separator, and the reason for a failure is not
// passed on.
std::optional<PortConfig> parseLineSettings(std::string_view modeTail)
{
    return parseModeString("COM1" + std::string(modeTail));
}

std::optional<PortConfig> parseModeString(std::string_view mode, std::string *whyNot)
{
    // Only this first separator may be a colon, since the rest is split at commas alone:
    // "COM1:9600:N,8,1" leaves three settings and fails the count below.
    const size_t nameEnd = mode.find_first_of(",:");
    if (nameEnd == std::string_view::npos) {
        fail(whyNot, "mode " + text::quoted(mode, '"') + " is not \"COMn,baud,parity,data bits,stop bits\"");
        return std::nullopt;
    }
    PortConfig config;
    if (!parsePortName(mode.substr(0, nameEnd), config, whyNot))
        return std::nullopt;
    const std::vector<std::string_view> settings = splitAtCommas(mode.substr(nameEnd + 1));
    // The count must be checked before the settings are indexed 0 to 3 below.
    if (settings.size() != 4) {
        fail(whyNot, "mode " + text::quoted(mode, '"') + " needs baud, parity, data bits and stop bits after the port");
        return std::nullopt;
    }
    // The chain stops at the first setting that fails, so `whyNot` names that one, in the order
    // they are written.
    if (!parseBaud(settings[0], config, whyNot) || !parseParity(settings[1], config, whyNot)
        || !parseDataBits(settings[2], config, whyNot) || !parseStopBits(settings[3], config, whyNot))
        return std::nullopt;
    return config;
}

std::string devicePathForPort(int portNumber)
{
    return comDevice(portNumber).device;
}
