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
// on first use (from any thread) and never unloaded; nullptr when it cannot be had (missing,
// cut short, foreign, without the entry), with the reason in `whyNot`.
void *entryPoint(const char *file, const char *entry, std::string &whyNot);

// Why the file at `path` is no whole shared object of this machine's kind, or empty when
// it is one: every byte that its program headers map, and its section header table, lie
// within the file. dlopen maps a file cut short (a full disk, a broken copy) without a
// word, and the program dies of SIGBUS at the first touch of the missing part; checked
// first, such a module is refused like a missing one.
std::string moduleFileProblem(const std::string &path);

// Loads modules from `folder` from now on instead of the module folder beside the running
// program: for a host that is none of our programs (the Python extension, inside the
// interpreter), which knows where its modules lie. Called once, before the first load.
void useModuleFolder(std::string folder);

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
