// Figures of a capture against a board that sends at the line's rate: how often the
// reading thread woke (its voluntary context switches), the CPU time it took, and how
// long after the board sent the last byte the capture returned. Header-only, Linux.
#pragma once

#include "bench/BenchTiming.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

struct ThreadUsage {
    long wakeUps = 0;
    double cpuUs = 0;
};

inline double microseconds(const timeval &time)
{
    return double(time.tv_sec) * 1e6 + double(time.tv_usec);
}

// The calling thread's count so far.
inline ThreadUsage threadUsage()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, microseconds(usage.ru_utime) + microseconds(usage.ru_stime)};
}

struct PacedFigures {
    double wakeUps = 0;          // medians per capture
    double cpuUs = 0;
    double lastByteDelayUs = 0;
};

// Runs `capture` `runs` times on this thread; `lastByteSentAt()` says when the board sent
// the last byte of the reply just read.
template <typename Capture, typename LastByteSentAt>
PacedFigures measurePaced(int runs, Capture &&capture, LastByteSentAt &&lastByteSentAt)
{
    std::vector<double> wakeUps, cpu, delays;
    for (int run = 0; run < runs; ++run) {
        const ThreadUsage before = threadUsage();
        capture();
        const Clock::time_point end = Clock::now();
        const ThreadUsage after = threadUsage();
        wakeUps.push_back(double(after.wakeUps - before.wakeUps));
        cpu.push_back(after.cpuUs - before.cpuUs);
        delays.push_back(std::chrono::duration<double, std::micro>(end - lastByteSentAt()).count());
    }
    return {median(wakeUps), median(cpu), median(delays)};
}

inline void printPaced(const char *capture, int replyBytes, int runs, const PacedFigures &figures)
{
    std::printf("  %s against the board paced at 38400 baud (%d bytes), median of %d:\n", capture,
                replyBytes, runs);
    std::printf("    wake-ups of the reading thread  %6.0f   (target <= 100)\n", figures.wakeUps);
    std::printf("    CPU time                        %6.2f ms (target < 5 ms)\n", figures.cpuUs / 1e3);
    std::printf("    last byte sent to capture end   %6.2f ms (target <= 5 ms)\n",
                figures.lastByteDelayUs / 1e3);
}

} // namespace bench
