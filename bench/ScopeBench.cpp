// Benchmark, not a test: for each scope, the host's share of one capture against the
// reply's time on a 38400-baud line, the time PlotA and PlotB take, and the time of a
// spectrum and of the measurements of a record of its length; then the table of figures at
// the line's limit (boardctl, network ports, wake-ups, start-up). Prints medians. The
// start-up figures need an X display:
//
//   xvfb-run -a build-release/bin/scope_bench
//
// With the argument `startup` it measures only the programs' start-up.
#include "bench/ScopeBenches.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    try {
        if (argc > 1 && std::strcmp(argv[1], "startup") == 0) {
            printStartUp();
            return 0;
        }
        const TarnelLimits tarnel = runTarnelBench();
        const CaptureLimits borvis = runBorvisBench();
        runSpectrumBench();
        printLimits(tarnel, borvis);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "scope_bench: %s\n", error.what());
        return 1;
    }
}
