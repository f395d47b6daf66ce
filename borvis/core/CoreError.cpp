/*
 * Guards numbers against a range that includes both bounds: 256 against 0 to 255 throws
 * "Bereichsfehler: 256 liegt nicht im Bereich 0 bis 255."
 */
#include "borvis/core/CoreError.h"

#include <string>

namespace borvis {

RangeError::RangeError(long long value, long long low, long long high)
    : std::range_error("Bereichsfehler: " + std::to_string(value) + " liegt nicht im Bereich " +
                       std::to_string(low) + " bis " + std::to_string(high) + ".")
{
}

long long requireInRange(long long value, long long low, long long high)
{
    if (value < low || value > high)
        throw RangeError(value, low, high);
    return value;
}

} // namespace borvis
