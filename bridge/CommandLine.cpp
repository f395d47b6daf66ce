/*
 * Turns the arguments into an Invocation or a UsageError and supplies the help and version texts.
 * Nothing is printed and the process is not ended here: CLI11 reports help, version and mistakes
 * by exceptions, which parseCommandLine turns into return values for its caller.
 */
#include "bridge/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace bridge {

std::variant<Invocation, UsageError> parseCommandLine(const std::vector<std::string> &args)
{
    CLI::App app{"", "boardbridge"};
    app.set_help_flag("-h,--help");
    app.set_version_flag("-V,--version", versionText());
    Invocation invocation;
    bool check = false;
    // Given more than once, the last file counts instead of being an error.
    app.add_option("-c,--config", invocation.config)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--check", check);
    // The handlers run from the special to the general: the first three types derive from
    // ParseError, which would otherwise catch them too.
    try {
        // CLI11 takes the arguments last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::CallForHelp &) {
        invocation.action = Invocation::Action::Help;
        return invocation;
    } catch (const CLI::CallForVersion &) {
        invocation.action = Invocation::Action::Version;
        return invocation;
    } catch (const CLI::ArgumentMismatch &) {
        return UsageError{args.back() + " needs a value"};
    } catch (const CLI::ParseError &error) {
        return UsageError{error.what()};
    }
    // Help and version have returned by now, so only running and checking need a file.
    if (invocation.config.empty())
        return UsageError{"no configuration given: --config FILE"};
    if (check)
        invocation.action = Invocation::Action::Check;
    return invocation;
}

std::string helpText()
{
    // The first six characters, "usage:", get a capital; the two usage lines are otherwise shared.
    return std::string(kUsage).replace(0, 6, "Usage:")
           + "Serve the Tarnel, Borvis and VARO boards of the configuration on an MQTT broker:\n"
             "each board's state as retained JSON on PREFIX/NAME, its availability on\n"
             "PREFIX/NAME/availability, commands taken on PREFIX/NAME/set, and Home Assistant\n"
             "discovery messages. Runs until SIGTERM or SIGINT, which say offline first.\n"
             "\n"
             "Options:\n"
             "  -c, --config FILE   the configuration (TOML; see man boardbridge)\n"
             "  --check             check the configuration and the password file, and exit\n"
             "  -h, --help          show this help and exit\n"
             "  -V, --version       show the version and exit\n"
             "\n"
             "Exit status:\n"
             "  0    ended by SIGTERM or SIGINT (after saying offline), or --check passed\n"
             "  1    the bridge could not be set up\n"
             "  2    a bad command line or configuration (file, line and reason named)\n"
             "  3    the broker refused the username or password\n"
             "\n"
             "Example:\n"
             "  boardbridge --config /etc/boardhost/bridge.toml\n";
}

std::string versionText()
{
    // BOARDHOST_VERSION must be a macro holding a string literal, since the compiler joins the two
    // adjacent literals.
    return "boardbridge " BOARDHOST_VERSION;
}

} // namespace bridge
