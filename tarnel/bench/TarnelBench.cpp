// Benchmark: a two-channel capture through the real serial layer against the simulated
// board answering at once, against the reply's time on a 38400-baud line; and the time
// of drawing both traces.
#include "BoardServer.h"
#include "Capture.h"
#include "Models.h"
#include "ReplyStatus.h"
#include "SerialPort.h"
#include "TForm1.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Odd, like kDrawRuns, so the median is a measured value: of 21 runs, index 10 has ten on either
// side.
constexpr int kCaptureRuns = 21;
constexpr int kDrawRuns = 201;
constexpr double kLineBaud = 38400;
constexpr double kBitsPerByte = 10;   // start bit, 8 data bits, stop bit

// Takes a copy because nth_element reorders it. The list must not be empty; with an even count the
// upper of the two middle values is returned.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <typename Work>
double microseconds(Work work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication, which reads it. The final 0 keeps a platform already chosen in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));

    // Declared before the port and the form, so it is destroyed after them and the device outlasts
    // its users.
    BoardServer server(makeBoardModel("tarnel", std::cerr), {.fast = true});
    // FormCreate tries COM2 first; a path that does not exist makes that fail, so the form falls
    // back to COM1, the simulated board.
    setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    TForm1 form(port);

    const tarnel::CaptureSettings twoChannels;
    const int replyBytes = tarnel::replyLength(twoChannels.ZweiKanal);
    tarnel::Record record;
    std::vector<double> exchanges;
    for (int run = 0; run < kCaptureRuns; ++run) {
        // Fresh for each run, so an earlier complete reply cannot hide a short one. One incomplete
        // reply ends the benchmark with status 1.
        tarnel::CaptureResult result;
        exchanges.push_back(microseconds([&] { result = tarnel::Aufnahme(port, twoChannels, record); }));
        if (!result.reply.complete()) {
            std::fprintf(stderr, "run %d: %s\n", run,
                         qPrintable(ui::replyStatusText(result.reply.received, result.reply.expected)));
            return 1;
        }
    }
    // Ten bits per byte at 38400 baud make 3840 bytes a second, so a reply of 3840 bytes would
    // take 1,000,000 us.
    const double lineUs = replyBytes * kBitsPerByte / kLineBaud * 1e6;
    const double exchangeUs = median(exchanges);
    std::printf("two-channel exchange (%d bytes), median of %d: %.0f us host time\n", replyBytes,
                kCaptureRuns, exchangeUs);
    std::printf("reply's line time at 38400 baud: %.0f us; host time is %.3f %% of it (target < 1 %%)\n",
                lineUs, 100 * exchangeUs / lineUs);

    form.Singel->click();   // fills the window's record from the board
    std::vector<double> drawings;
    // PlotA comes first because it clears the box and draws the graticule; PlotB only adds its
    // trace.
    for (int run = 0; run < kDrawRuns; ++run)
        drawings.push_back(microseconds([&] {
            form.PlotA(form.Fensteranfang);
            form.PlotB(form.Fensteranfang);
        }));
    std::printf("PlotA + PlotB, median of %d: %.1f us (target < 1000 us)\n", kDrawRuns,
                median(drawings));
    return 0;
}
