// Benchmark, not a test: for each scope, the host's share of one capture against the
// reply's time on a 38400-baud line, the time PlotA and PlotB take, and the time of a
// spectrum and of the measurements of a record of its length. Prints medians.
//
//   build/bin/scope_bench
#include "ScopeBenches.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    try {
        runTarnelBench();
        runBorvisBench();
        runSpectrumBench();
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "scope_bench: %s\n", error.what());
        return 1;
    }
}
