// The host's end of a simulated board in tests: the slave device opened raw and
// non-blocking, with reads that wait up to a deadline for the bytes expected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Long enough for any reply the tests expect, on a loaded machine under the sanitizers.
constexpr std::chrono::seconds kReplyDeadline{20};

class HostPort {
public:
    // Throws std::runtime_error when the device does not open.
    explicit HostPort(const std::string &devicePath);
    ~HostPort();
    HostPort(const HostPort &) = delete;
    HostPort &operator=(const HostPort &) = delete;

    void send(const std::vector<std::uint8_t> &bytes);
    // Waits until `count` bytes have arrived or the deadline has passed; returns what came.
    std::vector<std::uint8_t> receive(std::size_t count,
                                      std::chrono::milliseconds deadline = kReplyDeadline);

private:
    int m_fd;
};
