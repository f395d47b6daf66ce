// boardbridge's command line, read by CLI11 as boardctl's is:
//
//   boardbridge --config FILE [--check]      (-c FILE)
//   boardbridge -h | --help | -V | --version
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace bridge {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;              // the bridge could not be set up
inline constexpr int kExitUsage = 2;                // a bad command line or configuration
inline constexpr int kExitCredentialsRefused = 3;

struct Invocation {
    enum class Action { Run, Check, Help, Version };
    Action action = Action::Run;
    std::string config;
};

struct UsageError {
    std::string message;
};

std::variant<Invocation, UsageError> parseCommandLine(const std::vector<std::string> &args);
std::string helpText();
std::string versionText();
inline constexpr const char *kUsage = "usage: boardbridge --config FILE [--check]\n"
                                      "       boardbridge --help | --version\n";

} // namespace bridge
