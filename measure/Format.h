// German number texts for the measurement window and the cursors: decimal comma, times in
// µs, ms or s and frequencies in Hz or kHz, four significant digits.
//
//   formatDecimal(127.456, 1) -> "127,5"        formatSeconds(12.5e-6) -> "12,50 µs"
//   formatSeconds(0.0025)     -> "2,500 ms"     formatHertz(10000)     -> "10,00 kHz"
//   formatSeconds(-2e-6)      -> "-2,000 µs"    formatHertz(50)        -> "50,00 Hz"
//   formatDbfs(-3.04)         -> "-3,0 dBFS"
//   formatQuantity(info, value) -> the value as its unit asks: "25,0 %" for a duty cycle
//   kNoValue                  -> "—" for a measurement that does not exist
#pragma once

#include "measure/Quantities.h"

#include <string>

namespace measure {

inline constexpr const char *kNoValue = "—";

std::string formatDecimal(double value, int decimals);
std::string formatSeconds(double seconds);
std::string formatHertz(double hertz);
std::string formatDbfs(double dbfs);
std::string formatQuantity(const QuantityInfo &info, double value);

} // namespace measure
