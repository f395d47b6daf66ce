// The two scopes' parts of scope_bench. Each part is compiled against its own program's
// headers, since both programs have a Capture.h, a Settings.h and a TForm1.h.
#pragma once

// Times a two-channel exchange with the simulated Tarnel board and PlotA + PlotB, and
// prints the figures. Throws std::runtime_error when the board's reply comes short.
void runTarnelBench();

// The same for Borvis, with the exchange also over an in-memory line.
void runBorvisBench();

// Times the spectrum and the measurements of a record of each scope's length, and prints
// the figures. Throws std::runtime_error when a spectrum finds no peak.
void runSpectrumBench();
