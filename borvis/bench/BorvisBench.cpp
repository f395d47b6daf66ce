// Benchmark, not a test: the host's share of one capture against the reply's time on the
// line, and the time PlotA and PlotB take to draw a record. Prints medians.
//
//   build/bin/borvis_bench [runs]
#include "BoardServer.h"
#include "BorvisBoard.h"
#include "Capture.h"
#include "FakeSerialLine.h"
#include "SerialPort.h"
#include "TForm1.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLineBaud = 38400;
constexpr double kBitsPerByte = 10;   // start bit, 8 data bits, stop bit
constexpr double kReplyLineS = borvis::kReplyBytes * kBitsPerByte / kLineBaud;
constexpr int kDrawRepeats = 10;     // timed runs of the drawing are this many draws each

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time of `run` in seconds, after one untimed warm-up run.
double medianSeconds(int runs, const std::function<void()> &run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return medianOf(times);
}

// The reply the simulated board gives to the settings at start, as READBYTE answers.
std::vector<int> boardReply()
{
    BorvisBoard board;
    BoardReply reply;
    for (std::uint8_t byte : {0xAA, 0x00, 0x7B, 0x00, 0x00})
        reply = board.receive(byte);
    return {reply.bytes.begin(), reply.bytes.end()};
}

void check(const borvis::AufnahmeResult &result)
{
    if (!result.complete())
        throw std::runtime_error("incomplete reply: " + std::to_string(result.bytesReceived));
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    const std::vector<int> reply = boardReply();

    // The exchange over a pseudo-terminal against the board run fast: 908 calls into the
    // serial port, the pseudo-terminal and the board's thread, no line-rate pacing.
    std::ostringstream boardOut;
    BoardServer server(makeBorvisBoard(boardOut), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    SerialPort port;
    if (port.OPENCOM("COM1,38400,N,8,1") == 0)
        throw std::runtime_error("OPENCOM failed on " + server.devicePath());
    borvis::Record record;
    const double ptyS = medianSeconds(runs, [&] { check(borvis::capture(port, {}, 123, record)); });

    // The same exchange over an in-memory line: the core's own cost.
    FakeSerialLine memory;
    const double memoryS = medianSeconds(runs, [&] {
        memory.calls.clear();
        memory.answers.assign(reply.begin(), reply.end());
        check(borvis::capture(memory, {}, 123, record));
    });

    // PlotA and PlotB after a capture of the board's record.
    FakeSerialLine scripted;
    scripted.availablePorts = {"COM1"};
    TForm1 form(scripted);
    scripted.answers.assign(reply.begin(), reply.end());
    form.Button9Click();
    const double drawS = medianSeconds(runs, [&] {
        for (int i = 0; i < kDrawRepeats; ++i) {
            form.PlotA();
            form.PlotB();
        }
    }) / kDrawRepeats;

    std::printf("Borvis capture, median of %d runs\n", runs);
    std::printf("  reply on the line (903 bytes at 38400 baud)  %8.1f ms\n", kReplyLineS * 1e3);
    std::printf("  exchange over a pseudo-terminal, board fast  %8.3f ms  = %5.2f %% of line time (target < 1 %%)\n",
                ptyS * 1e3, 100 * ptyS / kReplyLineS);
    std::printf("  exchange over an in-memory line               %8.3f ms  = %5.2f %% of line time\n",
                memoryS * 1e3, 100 * memoryS / kReplyLineS);
    std::printf("  PlotA + PlotB                                 %8.3f ms  (target < 1 ms)\n", drawS * 1e3);
    return 0;
}
