/*
 * Calls ppoll() again with the time still left until a fixed deadline, so signals don't lengthen
 * the wait.
 */
#include "serial/PollUntil.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

int pollUntil(pollfd *fds, nfds_t count, std::chrono::steady_clock::time_point deadline)
{
    using Clock = std::chrono::steady_clock;
    const bool endless = deadline == Clock::time_point::max();
    for (;;) {
        timespec left{};
        if (!endless) {
            // A deadline already past becomes zero, as ppoll rejects negative times; the
            // descriptors still get one look. 1.04 ms gives {0, 1040000}.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::max(Clock::duration::zero(), deadline - Clock::now()))
                                .count();
            left = {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        }
        const int ready = ::ppoll(fds, count, endless ? nullptr : &left, nullptr);
        if (ready > 0)
            return ready;
        if (ready == 0 && (endless || Clock::now() >= deadline))
            return 0;
        // After a signal the loop recomputes what is left.
        if (ready < 0 && errno != EINTR && errno != EAGAIN)
            return -1;
    }
}
