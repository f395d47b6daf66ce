// The panel's one number-to-text conversion: plain decimal, "." as the separator, a zero
// before the point, no trailing zeros, at most 15 significant digits, "-" for negatives
// and never an exponent: 5.115, 0.02, 5.1, 0, 255, -1, 0.00001.
#pragma once

#include <string>

namespace pendra {

std::string NumberText(double value);

} // namespace pendra
