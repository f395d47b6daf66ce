// Timing helpers the benchmarks share: wall time of a piece of work, the median of
// several runs, and a reply's time on the serial line. Header-only, no dependencies.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kBitsPerByte = 10;   // start bit, 8 data bits, stop bit

// Time `bytes` take on a line at `baud`, in microseconds.
constexpr double lineTimeUs(double bytes, double baud)
{
    return bytes * kBitsPerByte / baud * 1e6;
}

inline double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time of `runs` runs of `work`, in microseconds, after one untimed run that
// warms up caches and the board's thread.
template <typename Work>
double medianMicroseconds(int runs, Work &&work)
{
    work();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(microsecondsSince(start));
    }
    return median(times);
}

} // namespace bench
