// The error the core raises for a number that does not fit where it goes (a byte of the
// request, say). Its German message is what the window's error box shows.
#pragma once

#include <stdexcept>

namespace borvis {

class RangeError : public std::range_error {
public:
    RangeError(long long value, long long low, long long high);
};

// The value itself when it lies in low..high, else throws RangeError.
long long requireInRange(long long value, long long low, long long high);

} // namespace borvis
