// Timing helpers of the serial tests: a stopwatch, waiting for a condition with a deadline,
// and counting the lines of a diagnostics stream.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

struct Stopwatch {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    long long ms() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

// Whether condition became true before timeoutMs passed; checks every millisecond.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline int lineCount(const std::ostringstream &text)
{
    const std::string s = text.str();
    return int(std::count(s.begin(), s.end(), '\n'));
}
