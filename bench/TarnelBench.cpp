// Tarnel's part: a two-channel capture through the real serial layer against the
// simulated board answering at once, against the reply's time on the line; the time of
// drawing both traces; and for the table of limits, captures at the line's rate, over
// rfc2217:// to ser2net, and the window's wake-ups during a capture at "75ms/T.".
#include "bench/BenchTiming.h"
#include "bench/PacedReply.h"
#include "bench/ScopeBenches.h"
#include "bench/ThreadWakeUps.h"
#include "serial/SerialPort.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"
#include "tarnel/core/Capture.h"
#include "tarnel/window/TForm1.h"
#include "widgets/PaintBox.h"

#ifdef BOARDHOST_NETWORK_PORTS
#include "serial/testing/Ser2net.h"
#endif

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kCaptureRuns = 21;
constexpr int kDrawRuns = 201;
constexpr int kPacedRuns = 7;
constexpr int kNetworkRuns = 21;
constexpr double kLineBaud = 38400;
constexpr int kSlowestTimebase = 11;   // "75ms/T."

const tarnel::CaptureSettings kTwoChannels;

void check(const tarnel::CaptureResult &result)
{
    if (!result.reply.complete())
        throw std::runtime_error("incomplete reply: " + framing::describe(result.reply));
}

// A port on `device` with the scopes' line settings.
std::unique_ptr<SerialPort> openedPort(const std::string &device, std::ostream &diagnostics)
{
    auto port = std::make_unique<SerialPort>(diagnostics);
    PortConfig config;
    config.baud = int(kLineBaud);
    if (port->openDevice(device, config) == 0)
        throw std::runtime_error("cannot open " + device + ": " + port->lastOpenFailure().text());
    return port;
}

// The figures of captures against `server`'s board on the port `device`.
bench::PacedFigures pacedFigures(BoardServer &server, const std::string &device, int runs)
{
    std::ostringstream diagnostics;
    const auto port = openedPort(device, diagnostics);
    framing::FramedLine framed(*port);
    tarnel::Record record;
    return bench::measurePaced(runs, [&] { check(tarnel::Aufnahme(framed, kTwoChannels, record)); },
                               [&] { return server.lastByteSentAt(); });
}

double medianCaptureUs(const std::string &device, int runs)
{
    std::ostringstream diagnostics;
    const auto port = openedPort(device, diagnostics);
    framing::FramedLine framed(*port);
    tarnel::Record record;
    return bench::medianMicroseconds(runs, [&] { check(tarnel::Aufnahme(framed, kTwoChannels, record)); });
}

std::optional<NetworkLimits> networkLimits(const std::string &fastDevice, double fastLocalUs)
{
#ifdef BOARDHOST_NETWORK_PORTS
    try {
        NetworkLimits limits;
        limits.fastLocalUs = fastLocalUs;
        {
            const Ser2net server(fastDevice, Ser2net::Protocol::Rfc2217, int(kLineBaud));
            limits.fastUs = medianCaptureUs(server.portName(), kNetworkRuns);
        }
        BoardServer paced(makeBoardModel("tarnel", std::cerr));
        limits.pacedLocalUs = medianCaptureUs(paced.devicePath(), kPacedRuns);
        const Ser2net server(paced.devicePath(), Ser2net::Protocol::Rfc2217, int(kLineBaud));
        limits.pacedUs = medianCaptureUs(server.portName(), kPacedRuns);
        return limits;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "scope_bench: no figures over the network: %s\n", error.what());
    }
#else
    (void)fastDevice;
    (void)fastLocalUs;
#endif
    return std::nullopt;
}

// Ends `loop` at the first paint of `watched`: the window draws the record when the
// capture has ended.
class QuitOnPaint : public QObject {
public:
    explicit QuitOnPaint(QEventLoop &loop) : m_loop(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

// All threads of the window (the board's left out) during one capture at "75ms/T."; to be
// run while no other board's thread runs.
void measureWindow(TarnelLimits &limits)
{
    const std::set<int> before = bench::threadIds();
    BoardServer paced(makeBoardModel("tarnel", std::cerr));
    std::set<int> board = bench::threadIds();
    for (const int id : before)
        board.erase(id);
    ::setenv("SERIAL_COM1", paced.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    tarnel::TForm1 form(port);
    form.show();
    form.RadioButtons[kSlowestTimebase]->click();
    QCoreApplication::processEvents();

    QEventLoop loop;
    QuitOnPaint quit(loop);
    form.PaintBox1->installEventFilter(&quit);
    const std::set<int> window = bench::threadIds();
    const auto start = bench::Clock::now();
    const auto counted = bench::threadWakeUps();
    form.Singel->click();
    loop.exec();
    const auto ended = bench::threadWakeUps();
    limits.windowCaptureUs = bench::microsecondsSince(start);
    if (form.capturing())
        throw std::runtime_error("the window drew before its capture ended");
    limits.windowWakeUps = bench::wakeUpsBetween(counted, ended, board);
    limits.windowPlatform = QGuiApplication::platformName().toStdString();
    // The line thread: what the window made besides the board's thread.
    std::set<int> notMadeByTheWindow = board;
    notMadeByTheWindow.insert(before.begin(), before.end());
    for (const int id : window)
        if (!notMadeByTheWindow.count(id))
            limits.readerWakeUps += ended.at(id) - counted.at(id);
}

} // namespace

TarnelLimits runTarnelBench()
{
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    TarnelLimits limits;
    // First, while no other board's thread runs.
    measureWindow(limits);
    BoardServer server(makeBoardModel("tarnel", std::cerr), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    {
        SerialPort port;
        tarnel::TForm1 form(port);

        const int replyBytes = tarnel::replyLength(kTwoChannels.ZweiKanal);
        tarnel::Record record;
        framing::FramedLine framed(port);
        limits.exchangeUs = bench::medianMicroseconds(kCaptureRuns, [&] {
            check(tarnel::Aufnahme(framed, kTwoChannels, record));
        });
        const double lineUs = bench::lineTimeUs(replyBytes, kLineBaud);

        form.Singel->click();   // fills the window's record from the board
        const double drawUs = bench::medianMicroseconds(kDrawRuns, [&] {
            form.PlotA(form.Fensteranfang);
            form.PlotB(form.Fensteranfang);
        });

        std::printf("Tarnel\n");
        std::printf("  two-channel exchange (%d bytes), median of %d: %.0f us host time\n", replyBytes,
                    kCaptureRuns, limits.exchangeUs);
        std::printf("  reply's line time at 38400 baud: %.0f us; host time is %.3f %% of it (target < 1 %%)\n",
                    lineUs, 100 * limits.exchangeUs / lineUs);
        std::printf("  PlotA + PlotB, median of %d: %.1f us (target < 1000 us)\n", kDrawRuns, drawUs);
    }

    // The same exchange with the board sending at the line's rate, as a real one does,
    // and with all its bytes at once.
    BoardServer paced(makeBoardModel("tarnel", std::cerr));
    limits.capture.paced = pacedFigures(paced, paced.devicePath(), kPacedRuns);
    limits.capture.allAtOnce = pacedFigures(server, server.devicePath(), kCaptureRuns);
    bench::printPaced("two-channel capture", tarnel::replyLength(kTwoChannels.ZweiKanal), kPacedRuns,
                      limits.capture.paced);

    limits.network = networkLimits(server.devicePath(), limits.exchangeUs);
    return limits;
}
