// The two scopes' parts of scope_bench, and the table of figures at the line's limit.
#pragma once

#include "bench/PacedReply.h"

#include <optional>
#include <string>

// A capture at the line's rate, and the same capture with all its bytes at once.
struct CaptureLimits {
    bench::PacedFigures paced;
    bench::PacedFigures allAtOnce;
};

// Captures over rfc2217:// to ser2net on this machine, beside the same over the local
// pseudo-terminal (medians, microseconds).
struct NetworkLimits {
    double fastUs = 0;
    double fastLocalUs = 0;
    double pacedUs = 0;
    double pacedLocalUs = 0;
};

struct TarnelLimits {
    CaptureLimits capture;
    double exchangeUs = 0;            // a two-channel capture, board answering at once
    std::optional<NetworkLimits> network;   // without ser2net or network ports: nothing
    long windowWakeUps = 0;           // all threads of the window during a "75ms/T." capture
    long readerWakeUps = 0;           // the line thread's own share of them
    double windowCaptureUs = 0;       // how long that capture took
    std::string windowPlatform;       // Qt's platform it ran on
};

// Times a two-channel exchange with the simulated Tarnel board and PlotA + PlotB, and
// prints the figures; then measures what the table of limits needs. Throws
// std::runtime_error when the board's reply comes short.
TarnelLimits runTarnelBench();

// The same for Borvis, with the exchange also over an in-memory line.
CaptureLimits runBorvisBench();

// Times the spectrum and the measurements of a record of each scope's length, and prints
// the figures. Throws std::runtime_error when a spectrum finds no peak.
void runSpectrumBench();

// Measures boardctl and the programs' start-up and prints every figure at the line's
// limit beside the line's own time and the host's floor.
void printLimits(const TarnelLimits &tarnel, const CaptureLimits &borvis);

// Only the start-up figures of that table.
void printStartUp();
