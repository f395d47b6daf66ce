// The table of figures at the line's limit: each beside the line's own time (what the
// line itself takes or allows) and the host's floor (the same work with all the bytes at
// once, or done in-process), and against its target.
#include "bench/BenchTiming.h"
#include "bench/Launch.h"
#include "bench/ScopeBenches.h"
#include "bench/WindowMapping.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"

#include <sys/wait.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// At 10 bits a byte this is 3840 bytes a second, so the look of four byte times below lasts about
// 1042 µs.
constexpr double kLineBaud = 38400;
// The look for bytes beyond a reply: four byte times.
constexpr double kTailLookUs = bench::lineTimeUs(4, kLineBaud);
// The figure's name in addBackToBack spells this count out, so the two change together.
constexpr int kBackToBackCaptures = 500;
// Launches of each program for its median: with 15 the ratios moved by 0.05x from run to run.
constexpr int kLaunchRuns = 25;

// One row of the table. The texts are finished when the row is made, while met is decided from the
// unrounded number: 1304 µs prints as 1.30 ms and still misses a limit of 1300 µs. Rows are filled
// by position, so the order of the fields matters.
struct Figure {
    std::string name;
    std::string value;
    std::string line;    // the line's own time, or what it allows
    std::string floor;   // the host's floor
    std::string target;
    bool met = false;
};

// The pattern must take exactly one double; a result longer than 63 characters is cut.
std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string ms(double us)
{
    return format("%.2f ms", us / 1e3);
}

// Runs boardctl with `args` to its end; throws when it did not end with 0.
bench::Ended runBoardctl(const std::vector<std::string> &args, bool errorOnTerminal = false)
{
    // Taken before the launch, so that the wall time includes starting the process.
    const auto start = bench::Clock::now();
    const bench::Launched child = bench::launch(bench::ownFolder() + "/boardctl", args, {}, errorOnTerminal);
    const bench::Ended ended = bench::waitForEnd(child, start);
    // A child ended by a signal fails the first test, and its exit code is not looked at.
    if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0)
        throw std::runtime_error("boardctl did not end with 0");
    return ended;
}

void addCaptureEnd(std::vector<Figure> &figures, const char *scope, const CaptureLimits &limits)
{
    // The limit stands twice, as the text 1.3 ms and as 1300 µs in the comparison; both must
    // change together. The floor is the same delay with the reply's bytes sent at once.
    figures.push_back({std::string("Last byte to capture end, ") + scope, ms(limits.paced.lastByteDelayUs),
                       ms(kTailLookUs) + " look", ms(limits.allAtOnce.lastByteDelayUs), "<= 1.3 ms",
                       limits.paced.lastByteDelayUs <= 1300});
}

void addBackToBack(std::vector<Figure> &figures, const TarnelLimits &tarnel)
{
    std::ostringstream ignored;
    BoardServer fast(makeBoardModel("tarnel", ignored), {.fast = true});
    const bench::Ended run = runBoardctl({"tarnel", "capture", "--port", fast.devicePath(), "--count",
                                          std::to_string(kBackToBackCaptures), "--measure"});
    // The time is that of the whole process, so boardctl's start and end count too: 600 a second
    // means 500 captures within about 833 ms.
    const double perSecond = kBackToBackCaptures / (run.wallUs / 1e6);
    // The look after each reply alone allows about 960 captures a second, which is the line's
    // figure here.
    figures.push_back({"Back-to-back fast captures, boardctl --count 500 --measure",
                       format("%.0f/s", perSecond), format("%.0f/s", 1e6 / kTailLookUs) + " by the look",
                       format("%.0f/s", 1e6 / tarnel.exchangeUs) + " in-process", ">= 600/s",
                       perSecond >= 600});
}

void addNetwork(std::vector<Figure> &figures, const std::optional<NetworkLimits> &network)
{
    // A measurement that did not take place still gets its row, marked as not met, so that it
    // shows in the table.
    if (!network) {
        figures.push_back({"Fast capture over rfc2217:// (ser2net, this machine)", "not measured", "-", "-",
                           "<= 25 ms", false});
        return;
    }
    figures.push_back({"Fast capture over rfc2217:// (ser2net, this machine)", ms(network->fastUs), "-",
                       ms(network->fastLocalUs) + " local pty", "<= 25 ms", network->fastUs <= 25000});
    // Both times contain the paced reply, 4101 bytes or about 1068 ms, so one percent leaves the
    // network some 11 ms.
    const double ratio = network->pacedUs / network->pacedLocalUs;
    figures.push_back({"Paced capture over rfc2217://, wall time against the local pty",
                       format("%.3fx", ratio),
                       ms(bench::lineTimeUs(4101, kLineBaud)) + " reply",
                       ms(network->pacedLocalUs) + " local pty", "<= 1.01x", ratio <= 1.01});
}

void addWakeUps(std::vector<Figure> &figures, const TarnelLimits &tarnel)
{
    // The window's counts were taken before and come in with tarnel; the two boardctl rows below
    // are measured here.
    figures.push_back({"Wake-ups during a capture at \"75ms/T.\", window (all threads, " + tarnel.windowPlatform + ")",
                       std::to_string(tarnel.windowWakeUps) + " in " + ms(tarnel.windowCaptureUs),
                       "-", std::to_string(tarnel.readerWakeUps) + " line thread", "<= 60",
                       tarnel.windowWakeUps <= 60});
    std::ostringstream ignored;
    // Without the fast option the board sends at the line's rate, so that the child has to wait
    // for bytes as it would with a real board.
    BoardServer paced(makeBoardModel("tarnel", ignored));
    const std::vector<std::string> args = {"tarnel", "capture", "--port", paced.devicePath(),
                                           "--timebase", "75ms", "--measure"};
    for (const bool terminal : {false, true}) {
        const bench::Ended run = runBoardctl(args, terminal);
        // Voluntary context switches stand for wake-ups: a thread that blocks to wait gives up the
        // processor once each time.
        const long wakeUps = run.usage.ru_nvcsw;
        // With a terminal the progress line may add one wake-up for each full tenth of a second to
        // the 60: a run of 2.35 s may have 83.
        figures.push_back({std::string("Wake-ups during a capture at \"75ms/T.\", boardctl (all threads, ")
                               + (terminal ? "progress on a terminal)" : "no terminal)"),
                           std::to_string(wakeUps) + " in " + ms(run.wallUs), "-",
                           std::to_string(tarnel.readerWakeUps) + " line thread",
                           terminal ? "10 a second" : "<= 60",
                           terminal ? wakeUps <= 60 + long(run.wallUs / 1e5) : wakeUps <= 60});
    }
}

void addLaunches(std::vector<Figure> &figures)
{
    bench::WindowMapping display;
    // Without a display nothing is launched, and one unmet row says why.
    if (!display.isOpen()) {
        figures.push_back({"Launch to mapped window", "not measured: no X display (run under xvfb-run)",
                           "-", "-", "<= 1.3x", false});
        return;
    }
    const std::string folder = bench::ownFolder();
    // On the display, whatever platform this bench's own window used.
    const std::string xcb = "QT_QPA_PLATFORM=xcb";
    // A program to launch with its environment, and the launch times gathered for it. It owns its
    // simulated board, which therefore keeps running through all the rounds; the empty windows
    // have none.
    struct Launchee {
        std::string name;
        std::vector<std::string> env;
        std::unique_ptr<BoardServer> board;
        std::vector<double> times;
    };
    std::vector<Launchee> launchees;
    // The first two entries are the baselines, with and without D-Bus, and are read by index
    // below; the programs under test must come after them.
    launchees.push_back({"empty_window", {xcb}, nullptr, {}});
    launchees.push_back({"empty_window", {xcb, "DBUS_SESSION_BUS_ADDRESS=disabled:"}, nullptr, {}});
    // Each pair is the program's name and the board model it talks to; they differ for pendra,
    // which gets the varo board.
    for (const auto &[program, board] : {std::pair{"tarnel", "tarnel"}, std::pair{"borvis", "borvis"},
                                         std::pair{"pendra", "varo"}}) {
        std::ostringstream ignored;
        auto server = std::make_unique<BoardServer>(makeBoardModel(board, ignored), BoardServerOptions{.fast = true});
        // The device path is read before the server is moved away, because a braced list is
        // evaluated from left to right.
        launchees.push_back({program,
                             {xcb, "SERIAL_COM1=" + server->devicePath(), "SERIAL_COM2=/nonexistent/COM2"},
                             std::move(server), {}});
    }
    // Round after round, each program once a round: a machine that slows down for a while
    // slows them all alike, and the ratios compare like with like.
    for (int run = 0; run < kLaunchRuns; ++run) {
        for (Launchee &launchee : launchees) {
            const std::optional<double> us = display.launchToMapped(folder + "/" + launchee.name, launchee.env);
            // One window that does not appear ends the whole benchmark, as a median over fewer
            // launches would not compare with the others.
            if (!us)
                throw std::runtime_error(launchee.name + " did not map its window");
            launchee.times.push_back(*us);
        }
    }
    const double empty = bench::median(launchees[0].times);
    const double emptyNoBus = bench::median(launchees[1].times);
    // Starts behind the two baselines. Only the ratio to the first one decides: 125 ms against an
    // empty window's 100 ms is 1.25x and meets the target, whatever the ratio without D-Bus.
    for (std::size_t i = 2; i < launchees.size(); ++i) {
        const double us = bench::median(launchees[i].times);
        figures.push_back({"Launch to mapped window, " + launchees[i].name, ms(us) + format(" = %.2fx", us / empty),
                           "-",
                           ms(empty) + " empty window" + format(" (%.2fx of one without D-Bus,", us / emptyNoBus)
                               + " " + ms(emptyNoBus) + ")",
                           "<= 1.3x", us / empty <= 1.3});
    }
}

void printFigures(const std::vector<Figure> &figures)
{
    for (const Figure &figure : figures) {
        std::printf("  %s\n", figure.name.c_str());
        // The widths are minimums: a longer text is printed whole and pushes the rest of its line
        // to the right.
        std::printf("      %-28s line: %-22s floor: %s\n", figure.value.c_str(), figure.line.c_str(),
                    figure.floor.c_str());
        std::printf("      target %-21s %s\n", figure.target.c_str(), figure.met ? "met" : "NOT MET");
    }
}

} // namespace

// Most of the capture figures come in ready, but the back-to-back, boardctl and launch figures are
// measured during this call. Printing waits until they are done, so an exception on the way leaves
// no half table.
void printLimits(const TarnelLimits &tarnel, const CaptureLimits &borvis)
{
    std::vector<Figure> figures;
    addCaptureEnd(figures, "Tarnel", tarnel.capture);
    addCaptureEnd(figures, "Borvis", borvis);
    addBackToBack(figures, tarnel);
    addNetwork(figures, tarnel.network);
    addWakeUps(figures, tarnel);
    addLaunches(figures);
    std::printf("\nAt the line's limit (38400 baud, 10 bits a byte; medians)\n");
    printFigures(figures);
}

// The launch figures alone, which need no results from the capture benchmarks.
void printStartUp()
{
    std::vector<Figure> figures;
    addLaunches(figures);
    std::printf("\nStart-up (medians)\n");
    printFigures(figures);
}
