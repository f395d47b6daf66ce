// boardctl: capture, log and drive the three boards from the command line. See helpText()
// in Options.cpp for the interface and the exit statuses.
#include "Commands.h"
#include "Console.h"
#include "ExitStatus.h"
#include "FileMessages.h"
#include "Platform.h"
#include "PortsCommand.h"

#include <iostream>
#include <string>
#include <vector>

using namespace boardctl;

namespace {

// Works in two stages: help and version are answered before the interrupt handlers and the console
// are set up, and the remaining actions run inside the try, where a files::FileError becomes one
// message and kExitFileError.
int run(const Command &command)
{
    switch (command.action) {
    case Action::Help:
        std::cout << helpText(command.helpOf);
        return kExitOk;
    case Action::Version:
        std::cout << versionText();
        return kExitOk;
    default:
        break;
    }
    platform::installInterruptHandlers();
    // The console writes to standard error, so its messages stay out of the rows and records on
    // standard output.
    Console console(std::cerr, platform::standardErrorIsTerminal(), command.quiet);
    try {
        switch (command.action) {
        case Action::TarnelCapture:
        case Action::BorvisCapture: return runScopeCapture(command, console);
        case Action::VaroRead: return runVaroRead(command, console);
        case Action::VaroWrite: return runVaroWrite(command, console);
        case Action::Measure: return runMeasure(command, console);
        case Action::Ports: return runPorts(command.json, std::cout, console);
        case Action::Spectrum: return runSpectrum(command, console);
        // Both have returned above and do not get here.
        case Action::Help:
        case Action::Version: break;
        }
    } catch (const files::FileError &error) {
        console.message(fileErrorText(error));
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the first byte of output, which may be the usage error below.
    platform::makeStandardStreamsBinary();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = parseCommandLine(args);
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        // Nothing has been opened or installed yet, so a usage error ends here without side
        // effects.
        std::cerr << "boardctl: " << error->message << '\n'
                  << error->usage << "Try 'boardctl --help' for more information.\n";
        return kExitUsage;
    }
    return run(std::get<Command>(parsed));
}
