// boardsim: runs one simulated board on a new pseudo-terminal until SIGINT, SIGTERM or
// SIGHUP. Prints the device path on stdout, then the board's own reports, one per line.
//
//   boardsim MODEL [--link PATH] [--fast] [--verbose] [--control]
//   boardsim --help | --version
#include "simulator/BoardServer.h"
#include "simulator/Models.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kExitUsage = 2;

struct Arguments {
    std::string model;
    std::string linkPath;
    BoardServerOptions options;
    bool control = false;
};

void printUsage(std::ostream &out)
{
    out << "usage: boardsim MODEL [--link PATH] [--fast] [--verbose] [--control]\n"
           "       boardsim --help | --version\n"
           "  Runs a simulated board on a new pseudo-terminal and prints its device path.\n"
           "  --link PATH    also make PATH a symbolic link to the device (removed on exit)\n"
           "  --fast         answer at once: no working delays, no line-rate pacing\n"
           "  --verbose      print every byte received to stderr\n"
           "  --control      read lines on stdin that hold the board's inputs (varo: din 5,\n"
           "                 ain a 700; run lets one move again)\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "models:";
    for (const auto &name : boardModelNames())
        out << ' ' << name;
    out << '\n';
}

std::optional<Arguments> parseArguments(const std::vector<std::string> &args)
{
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--fast")
            parsed.options.fast = true;
        else if (arg == "--verbose")
            parsed.options.verbose = true;
        else if (arg == "--control")
            parsed.control = true;
        else if (arg == "--link" && i + 1 < args.size())
            parsed.linkPath = args[++i];
        else if (!arg.starts_with("-") && parsed.model.empty())
            parsed.model = arg;
        else
            return std::nullopt;
    }
    if (parsed.model.empty())
        return std::nullopt;
    return parsed;
}

// Points linkPath at the device, replacing an old symbolic link but never another file.
bool makeLink(const std::string &linkPath, const std::string &devicePath)
{
    struct stat st{};
    if (::lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::cerr << "boardsim: " << linkPath << " exists and is not a symbolic link\n";
            return false;
        }
        ::unlink(linkPath.c_str());
    }
    if (::symlink(devicePath.c_str(), linkPath.c_str()) != 0) {
        std::cerr << "boardsim: cannot link " << linkPath << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

// Removes the link only while it still points at our device.
void removeLink(const std::string &linkPath, const std::string &devicePath)
{
    std::vector<char> target(devicePath.size() + 2);
    const ssize_t length = ::readlink(linkPath.c_str(), target.data(), target.size());
    if (length >= 0 && std::string(target.data(), static_cast<std::size_t>(length)) == devicePath)
        ::unlink(linkPath.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> argList(argv + 1, argv + argc);
    if (argList.size() == 1 && (argList[0] == "--help" || argList[0] == "-h")) {
        printUsage(std::cout);
        return 0;
    }
    if (argList.size() == 1 && (argList[0] == "--version" || argList[0] == "-V")) {
        std::cout << "boardsim " BOARDHOST_VERSION "\n";
        return 0;
    }
    const auto args = parseArguments(argList);
    if (!args) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    // Reports must reach a pipe line by line, as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto model = makeBoardModel(args->model, std::cout);
    if (!model) {
        std::cerr << "boardsim: unknown model " << args->model << '\n';
        printUsage(std::cerr);
        return kExitUsage;
    }

    // Blocked before the server's thread starts, so that it inherits the mask and the
    // signals reach sigwait below. A reader of the reports going away must not end the board.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, sig);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The control lines reach the model on a thread of their own while the server runs it.
    BoardModel *controlled = model.get();
    try {
        BoardServer server(std::move(model), args->options);
        if (!args->linkPath.empty() && !makeLink(args->linkPath, server.devicePath()))
            return 1;
        std::cout << server.devicePath() << std::endl;
        if (args->control)
            std::thread([controlled] {
                for (std::string line; std::getline(std::cin, line);)
                    if (const std::optional<std::string> problem = controlled->control(line))
                        std::cerr << "boardsim: " << *problem << std::endl;
            }).detach();
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (!args->linkPath.empty())
            removeLink(args->linkPath, server.devicePath());
        // The control thread may still be reading: end without taking the model away
        // under it.
        if (args->control)
            std::_Exit(0);
    } catch (const std::exception &e) {
        std::cerr << "boardsim: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
