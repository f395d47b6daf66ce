// Borvis's part: the host's share of one capture against the reply's time on the line,
// over a pseudo-terminal and over an in-memory line, and the time PlotA and PlotB take
// to draw a record.
#include "bench/BenchTiming.h"
#include "bench/PacedReply.h"
#include "bench/ScopeBenches.h"
#include "borvis/core/Board.h"
#include "borvis/core/Capture.h"
#include "borvis/window/TForm1.h"
#include "serial/SerialPort.h"
#include "serial/testing/FakeSerialLine.h"
#include "simulator/BoardServer.h"
#include "simulator/BorvisBoard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 101;
constexpr double kLineBaud = 38400;
constexpr double kReplyLineUs = bench::lineTimeUs(borvis::kReplyBytes, kLineBaud);
constexpr int kDrawRepeats = 10;
constexpr int kPacedRuns = 21;   // timed runs of the drawing are this many draws each
const std::string kCom1Mode = "COM1" + std::string(borvis::kBoard.lineMode);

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
    if (!result.reply.complete())
        throw std::runtime_error("incomplete reply: " + framing::describe(result.reply));
}

} // namespace

CaptureLimits runBorvisBench()
{
    QApplication::setApplicationName(QStringLiteral("Borvis"));
    const std::vector<int> reply = boardReply();

    // The exchange over a pseudo-terminal against the board run fast: 908 calls into the
    // serial port, the pseudo-terminal and the board's thread, no line-rate pacing.
    std::ostringstream boardOut;
    BoardServer server(makeBorvisBoard(boardOut), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    SerialPort port;
    if (port.OPENCOM(kCom1Mode) == 0)
        throw std::runtime_error("OPENCOM failed on " + server.devicePath());
    borvis::Record record;
    framing::FramedLine framed(port);
    const double ptyUs =
        bench::medianMicroseconds(kRuns, [&] { check(borvis::capture(framed, {}, 123, record)); });

    // The same exchange over an in-memory line: the core's own cost.
    FakeSerialLine memory;
    framing::FramedLine memoryFramed(memory);
    const double memoryUs = bench::medianMicroseconds(kRuns, [&] {
        memory.calls.clear();
        memory.answers.assign(reply.begin(), reply.end());
        check(borvis::capture(memoryFramed, {}, 123, record));
    });

    // PlotA and PlotB after a capture of the board's record.
    FakeSerialLine scripted;
    scripted.availablePorts = {"COM1"};
    borvis::TForm1 form(scripted);
    scripted.answers.assign(reply.begin(), reply.end());
    form.Button9Click();
    const double drawUs = bench::medianMicroseconds(kRuns, [&] {
        for (int i = 0; i < kDrawRepeats; ++i) {
            form.PlotA();
            form.PlotB();
        }
    }) / kDrawRepeats;

    std::printf("Borvis capture, median of %d runs\n", kRuns);
    std::printf("  reply on the line (903 bytes at 38400 baud)  %8.1f ms\n", kReplyLineUs / 1e3);
    std::printf("  exchange over a pseudo-terminal, board fast  %8.3f ms  = %5.2f %% of line time (target < 1 %%)\n",
                ptyUs / 1e3, 100 * ptyUs / kReplyLineUs);
    std::printf("  exchange over an in-memory line               %8.3f ms  = %5.2f %% of line time\n",
                memoryUs / 1e3, 100 * memoryUs / kReplyLineUs);
    std::printf("  PlotA + PlotB                                 %8.3f ms  (target < 1 ms)\n", drawUs / 1e3);

    // The same exchange with the board sending at the line's rate, as a real one does,
    // and with all its bytes at once.
    CaptureLimits limits;
    BoardServer paced(makeBorvisBoard(boardOut));
    ::setenv("SERIAL_COM1", paced.devicePath().c_str(), 1);
    SerialPort pacedPort;
    if (pacedPort.OPENCOM(kCom1Mode) == 0)
        throw std::runtime_error("OPENCOM failed on " + paced.devicePath());
    framing::FramedLine pacedFramed(pacedPort);
    limits.paced =
        bench::measurePaced(kPacedRuns, [&] { check(borvis::capture(pacedFramed, {}, 123, record)); },
                            [&] { return paced.lastByteSentAt(); });
    limits.allAtOnce =
        bench::measurePaced(kRuns, [&] { check(borvis::capture(framed, {}, 123, record)); },
                            [&] { return server.lastByteSentAt(); });
    bench::printPaced("capture", borvis::kReplyBytes, kPacedRuns, limits.paced);
    return limits;
}
