// Unit choice by magnitude; the digits after the comma keep four significant digits.
#include "measure/Format.h"

#include <cmath>
#include <cstdio>

namespace measure {
namespace {

constexpr int kSignificantDigits = 4;

// `value` in its unit, with as many decimals as keep four significant digits (none from
// 1000 on).
std::string withUnit(double value, const char *unit)
{
    const double magnitude = std::fabs(value);
    int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    // Rounding can carry into a further digit (999.96 -> 1000,0).
    if (magnitude >= 1 && std::round(magnitude * std::pow(10, kSignificantDigits - integerDigits))
                              >= std::pow(10, kSignificantDigits))
        ++integerDigits;
    const int decimals = integerDigits >= kSignificantDigits ? 0 : kSignificantDigits - integerDigits;
    return formatDecimal(value, decimals) + " " + unit;
}

} // namespace

std::string formatDecimal(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    for (char &c : out)
        if (c == '.')
            c = ',';
    // A value that rounds to zero shows no sign.
    if (out[0] == '-' && out.find_first_not_of("-0,") == std::string::npos)
        out.erase(0, 1);
    return out;
}

std::string formatSeconds(double seconds)
{
    const double magnitude = std::fabs(seconds);
    if (magnitude < 999.95e-6)
        return withUnit(seconds * 1e6, "µs");
    if (magnitude < 999.95e-3)
        return withUnit(seconds * 1e3, "ms");
    return withUnit(seconds, "s");
}

std::string formatHertz(double hertz)
{
    if (std::fabs(hertz) < 999.95)
        return withUnit(hertz, "Hz");
    return withUnit(hertz / 1e3, "kHz");
}

std::string formatDbfs(double dbfs)
{
    return formatDecimal(dbfs, 1) + " dBFS";
}

std::string formatQuantity(const QuantityInfo &info, double value)
{
    switch (info.unit) {
    case Unit::Seconds:
        return formatSeconds(value);
    case Unit::Hertz:
        return formatHertz(value);
    case Unit::Percent:
        return formatDecimal(value, info.decimals) + " %";
    case Unit::Level:
        break;
    }
    return formatDecimal(value, info.decimals);
}

} // namespace measure
