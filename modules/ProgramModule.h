// Parts of the programs that only some runs use are modules loaded the first time they are
// needed, so that the libraries behind them cost nothing at start: the network ports
// (libgensio and what it pulls in), the spectrum (FFTW) and Pendra's History chart
// (QCustomPlot and Qt's print support). A program finds them from its
// own folder, in the module folder beside bin/ (MODULE_FOLDER), in the build folder as
// installed. Linux only: elsewhere these parts are linked into the programs.
#pragma once

#include <string>

namespace modules {

// The function `entry` of the module `file` ("libboardhost-network.so"), the module loaded
// on first use (from any thread) and never unloaded; nullptr when it cannot be had, with
// the loader's reason in `whyNot`.
void *entryPoint(const char *file, const char *entry, std::string &whyNot);

// An entry point as the function type `Function` (a pointer), or nullptr with the reason.
template <typename Function>
struct Entry {
    Function function = nullptr;
    std::string whyNot;
};

template <typename Function>
Entry<Function> entry(const char *file, const char *name)
{
    Entry<Function> found;
    found.function = reinterpret_cast<Function>(entryPoint(file, name, found.whyNot));
    return found;
}

} // namespace modules
