// poll() with a deadline of nanosecond precision (ppoll and a timespec), for the POSIX
// waits of the serial layer: a look of four byte times at 38400 baud is 1.04 ms, and a
// wait rounded up to whole milliseconds would double it.
#pragma once

#include <chrono>
#include <poll.h>

// Waits until one of `fds` has an event or `deadline` has come (time_point::max(): no
// limit). Gives the number of descriptors with events, 0 when the deadline passed, or -1
// with errno when ppoll failed. A signal does not cut the wait short.
int pollUntil(pollfd *fds, nfds_t count, std::chrono::steady_clock::time_point deadline);
