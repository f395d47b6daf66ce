// boardbridge: the boards of a configuration on an MQTT broker until SIGTERM or SIGINT.
#include "bridge/Bridge.h"
#include "bridge/CommandLine.h"
#include "bridge/Config.h"
#include "bridge/Log.h"

#include <mosquitto.h>

#include <csignal>
#include <ctime>
#include <iostream>

using namespace bridge;

namespace {

constexpr std::chrono::seconds kOfflineDeadline{3};
// Also about the longest that refused credentials go unnoticed, since the loop looks at them
// between two waits.
constexpr std::chrono::milliseconds kSignalPoll{200};

// Waits for SIGTERM or SIGINT, or for the broker refusing the credentials.
int serve(const Config &config, Log &log)
{
    // Blocked before any thread starts, so that every thread inherits the mask and the
    // signals reach sigtimedwait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // A write to a connection the other side has closed then returns an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    Bridge bridge(config, log);
    bridge.start();
    // All of the wait is in the nanoseconds, 200 ms being 200000000; that field must stay below
    // one second, and so must kSignalPoll.
    const timespec wait{0, long(std::chrono::nanoseconds(kSignalPoll).count())};
    for (;;) {
        siginfo_t info{};
        // A wait that runs out or is interrupted returns -1; both go on to the credentials and
        // then round again.
        if (const int sig = sigtimedwait(&stop, &info, &wait); sig > 0) {
            log.line(std::string(sig == SIGTERM ? "SIGTERM" : "SIGINT") + ": saying offline and ending");
            bridge.stop(kOfflineDeadline);
            return kExitOk;
        }
        if (bridge.credentialsRefused()) {
            // No time is given, as a client the broker refused has no session to say offline in.
            bridge.stop(std::chrono::milliseconds(0));
            return kExitCredentialsRefused;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "boardbridge: " << error->message << '\n'
                  << kUsage << "Try 'boardbridge --help' for more information.\n";
        return kExitUsage;
    }
    const Invocation &invocation = std::get<Invocation>(parsed);
    switch (invocation.action) {
    case Invocation::Action::Help: std::cout << helpText(); return kExitOk;
    case Invocation::Action::Version: std::cout << versionText() << '\n'; return kExitOk;
    case Invocation::Action::Check:
    case Invocation::Action::Run: break;
    }
    Config config;
    try {
        config = loadConfig(invocation.config);
    } catch (const ConfigError &error) {
        std::cerr << "boardbridge: " << error.what() << '\n';
        return kExitUsage;
    }
    // Placed after loading, so that a check fails with the same message and status as a run, yet
    // ends before the MQTT library is set up.
    if (invocation.action == Invocation::Action::Check) {
        std::cout << invocation.config << ": " << config.boards.size() << " board(s), broker " << config.broker.url
                  << '\n';
        return kExitOk;
    }
    Log log(std::cerr);
    mosquitto_lib_init();
    // Stands unless serve() returns: an exception is logged and ends in this status.
    int status = kExitFailure;
    try {
        // The Bridge lives inside serve(), so it is destroyed before the library is cleaned up,
        // also when an exception ends it.
        status = serve(config, log);
    } catch (const std::exception &error) {
        log.line(std::string("boardbridge: ") + error.what());
    }
    mosquitto_lib_cleanup();
    return status;
}
