// Tarnel's part: a two-channel capture through the real serial layer against the
// simulated board answering at once, against the reply's time on the line; and the time
// of drawing both traces.
#include "BenchTiming.h"
#include "BoardServer.h"
#include "Capture.h"
#include "Models.h"
#include "PacedReply.h"
#include "ScopeBenches.h"
#include "SerialPort.h"
#include "TForm1.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

constexpr int kCaptureRuns = 21;
constexpr int kDrawRuns = 201;
constexpr int kPacedRuns = 7;
constexpr double kLineBaud = 38400;

} // namespace

void runTarnelBench()
{
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    BoardServer server(makeBoardModel("tarnel", std::cerr), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    tarnel::TForm1 form(port);

    const tarnel::CaptureSettings twoChannels;
    const int replyBytes = tarnel::replyLength(twoChannels.ZweiKanal);
    tarnel::Record record;
    framing::FramedLine framed(port);
    const double exchangeUs = bench::medianMicroseconds(kCaptureRuns, [&] {
        const tarnel::CaptureResult result = tarnel::Aufnahme(framed, twoChannels, record);
        if (!result.reply.complete())
            throw std::runtime_error("incomplete reply: " + framing::describe(result.reply));
    });
    const double lineUs = bench::lineTimeUs(replyBytes, kLineBaud);

    form.Singel->click();   // fills the window's record from the board
    const double drawUs = bench::medianMicroseconds(kDrawRuns, [&] {
        form.PlotA(form.Fensteranfang);
        form.PlotB(form.Fensteranfang);
    });

    std::printf("Tarnel\n");
    std::printf("  two-channel exchange (%d bytes), median of %d: %.0f us host time\n", replyBytes,
                kCaptureRuns, exchangeUs);
    std::printf("  reply's line time at 38400 baud: %.0f us; host time is %.3f %% of it (target < 1 %%)\n",
                lineUs, 100 * exchangeUs / lineUs);
    std::printf("  PlotA + PlotB, median of %d: %.1f us (target < 1000 us)\n", kDrawRuns, drawUs);

    // The same exchange with the board sending at the line's rate, as a real one does.
    BoardServer paced(makeBoardModel("tarnel", std::cerr));
    ::setenv("SERIAL_COM1", paced.devicePath().c_str(), 1);
    SerialPort pacedPort;
    if (pacedPort.OPENCOM("COM1,38400,N,8,1") == 0)
        throw std::runtime_error("OPENCOM failed on " + paced.devicePath());
    framing::FramedLine pacedFramed(pacedPort);
    const bench::PacedFigures figures = bench::measurePaced(
        kPacedRuns,
        [&] {
            const tarnel::CaptureResult result = tarnel::Aufnahme(pacedFramed, twoChannels, record);
            if (!result.reply.complete())
                throw std::runtime_error("incomplete reply: " + framing::describe(result.reply));
        },
        [&] { return paced.lastByteSentAt(); });
    bench::printPaced("two-channel capture", replyBytes, kPacedRuns, figures);
}
