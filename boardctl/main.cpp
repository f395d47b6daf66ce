// boardctl: capture, log and drive the three boards from the command line. See helpText()
// in Options.cpp for the interface and the exit statuses.
#include "boardctl/Commands.h"
#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/Platform.h"
#include "boardctl/PortsCommand.h"
#include "boardctl/StandardOutput.h"
#include "device/FileMessages.h"

#include <iostream>
#include <string>
#include <vector>

using namespace boardctl;

namespace {

// Help and version text goes through the checked write, so it too can end in a file error; for the
// other commands the called function gives the exit status.
int runCommand(const Command &command, Console &console)
{
    switch (command.action) {
    case Action::Help: writeStandardOutput(helpText(command.helpOf)); return kExitOk;
    case Action::Version: writeStandardOutput(versionText()); return kExitOk;
    case Action::ScopeCapture: return runScopeCapture(command, console);
    case Action::VaroRead: return runVaroRead(command, console);
    case Action::VaroWrite: return runVaroWrite(command, console);
    case Action::Measure: return runMeasure(command, console);
    case Action::Ports: return runPorts(command.json, console);
    case Action::Spectrum: return runSpectrum(command, console);
    }
    // Reached only by an action value outside the cases above, since each of them returns.
    return kExitOk;
}

int run(const Command &command)
{
    // Help and version only print and wait for no board, so they keep the default signal
    // behaviour.
    if (command.action != Action::Help && command.action != Action::Version)
        platform::installInterruptHandlers();
    Console console(std::cerr, platform::standardErrorIsTerminal(), command.quiet);
    int status = kExitOk;
    try {
        status = runCommand(command, console);
    } catch (const files::FileError &error) {
        // Returning here skips the close below, so a failed write is told once.
        console.message(device::fileErrorText(error));
        return kExitFileError;
    }
    // Data that did not reach standard output is a file error, whatever else went well.
    if (const std::error_code lost = closeStandardOutput()) {
        // The empty path stands for standard output, so the message reads like that of a failed
        // write.
        console.message(device::fileErrorText(files::FileError({}, files::FileError::Kind::System, lost)));
        // Another status, such as port not open, is kept.
        if (status == kExitOk || status == kExitShortReply)
            status = kExitFileError;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    platform::makeStandardStreamsBinary();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = parseCommandLine(args);
    // The Console is made only in run(), after a successful parse, so a usage error goes straight
    // to standard error.
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "boardctl: " << error->message << '\n'
                  << error->usage << "Try 'boardctl --help' for more information.\n";
        return kExitUsage;
    }
    return run(std::get<Command>(parsed));
}
