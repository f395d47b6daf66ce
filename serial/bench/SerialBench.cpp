// Benchmark: how long READBYTE takes to hand over a 4101-byte reply that a board sends at
// full speed through a pseudo-terminal, against reading the same bytes in bulk with
// poll()+read() on a raw descriptor, and against the reply's time on a 38400-baud line.
#include "bench/BenchTiming.h"
#include "serial/SerialPort.h"
#include "serial/testing/PtyPair.h"

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kReplyBytes = 4101;
constexpr int kRuns = 21;
constexpr double kLineBaud = 38400;
constexpr int kReadTimeoutMs = 5000;

std::string replyBytes()
{
    std::string reply(kReplyBytes, '\0');
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = char((i * 7 + 3) & 0xFF);
    return reply;
}

// Runs readReply while a second thread writes the reply into the master end at full
// speed; returns the microseconds from the writer's start to the last byte read.
template <class ReadReply>
double timeReply(PtyPair &pty, const std::string &reply, ReadReply readReply)
{
    const auto start = bench::Clock::now();
    std::thread board([&] { pty.writeFromBoard(reply); });
    const std::string received = readReply();
    const double us = bench::microsecondsSince(start);
    board.join();
    if (received != reply)
        throw std::runtime_error("the reply arrived altered or incomplete");
    return us;
}

double timeReadByte(const std::string &reply)
{
    PtyPair pty;
    ::setenv("SERIAL_COM1", pty.slavePath().c_str(), 1);
    SerialPort port;
    if (!port.OPENCOM("COM1,38400,N,8,1"))
        throw std::runtime_error("OPENCOM failed");
    port.TIMEOUTS(kReadTimeoutMs);
    return timeReply(pty, reply, [&] {
        std::string received;
        received.reserve(reply.size());
        while (received.size() < reply.size()) {
            const int byte = port.READBYTE();
            if (byte == SerialLine::kNoData)
                break;
            received.push_back(char(byte));
        }
        return received;
    });
}

double timeBulkRead(const std::string &reply)
{
    PtyPair pty;
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd < 0 || ::tcgetattr(fd, &settings) != 0)
        throw std::runtime_error("cannot open " + pty.slavePath());
    ::cfmakeraw(&settings);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &settings);
    const double us = timeReply(pty, reply, [&] {
        std::string received(reply.size(), '\0');
        size_t count = 0;
        while (count < received.size()) {
            pollfd request{fd, POLLIN, 0};
            if (::poll(&request, 1, kReadTimeoutMs) <= 0)
                break;
            const ssize_t got = ::read(fd, received.data() + count, received.size() - count);
            if (got > 0)
                count += size_t(got);
        }
        received.resize(count);
        return received;
    });
    ::close(fd);
    return us;
}

} // namespace

int main()
{
    try {
        const std::string reply = replyBytes();
        std::vector<double> readByteUs, bulkUs;
        for (int run = 0; run < kRuns; ++run) {
            // Alternate the order so that neither side always runs on a warmed-up system.
            if (run % 2 == 0) {
                readByteUs.push_back(timeReadByte(reply));
                bulkUs.push_back(timeBulkRead(reply));
            } else {
                bulkUs.push_back(timeBulkRead(reply));
                readByteUs.push_back(timeReadByte(reply));
            }
        }
        const double readByte = bench::median(readByteUs);
        const double bulk = bench::median(bulkUs);
        const double lineUs = bench::lineTimeUs(kReplyBytes, kLineBaud);
        std::printf("serial_bench: %zu-byte reply through a pseudo-terminal, median of %d runs\n",
                    kReplyBytes, kRuns);
        std::printf("  READBYTE loop       %10.1f us\n", readByte);
        std::printf("  bulk poll+read      %10.1f us\n", bulk);
        std::printf("  ratio               %10.2f   (target <= 2)\n", readByte / bulk);
        std::printf("  of the line time    %10.3f %% of %.1f ms at %.0f baud (target < 1 %%)\n",
                    100.0 * readByte / lineUs, lineUs / 1000.0, kLineBaud);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "serial_bench: %s\n", error.what());
        return 1;
    }
}
