// The command line of boardctl, parsed into one Command: which board, what to do and with
// which settings. CLI11 reads the command words, the options and their values (--opt VALUE,
// --opt=VALUE, "--" before arguments that start with '-', -h/--help, -V/--version); the
// values are checked here, the boards' own forms (timebases, levels, bytes) by the
// boards' rules. A bad command line gives a UsageError with one line that names the option
// and the short usage of the command.
#pragma once

#include "board/ScopeBoard.h"
#include "board/ScopeSettings.h"
#include "measure/WindowFunction.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace boardctl {

// ScopeCapture: `<board> capture` of any scope board in the registry.
enum class Action { Help, Version, ScopeCapture, VaroRead, VaroWrite, Measure, Spectrum, Ports };

// What every exchange loop shares.
struct RunOptions {
    std::string port = "COM1";               // COM1, COM2 or a device path
    int count = 1;                           // exchanges; 0 = until interrupted
    double everySeconds = 0;                 // at least this from one request's start to the next
    std::optional<double> durationSeconds;   // no exchange starts later than this after the first
    std::string out;                         // file or pattern; empty ("-" given): standard output
    bool measure = false;
    std::optional<int> timeoutMs;            // nothing: the command's default
    bool operator==(const RunOptions &) const = default;
};

// What `varo read` (dout only) and `varo write` send.
struct VaroOutputs {
    std::optional<int> dout;
    std::optional<int> aoutA;
    std::optional<int> aoutB;
    bool operator==(const VaroOutputs &) const = default;
};

struct Command {
    Action action = Action::Help;
    std::string helpOf;                      // Help: "tarnel capture", "varo", or empty for all
    const board::ScopeBoard *scopeBoard = nullptr;   // ScopeCapture: the board captured from
    board::ScopeSettings scope;              // its settings; parsing starts from the board's defaults
    RunOptions run;
    VaroOutputs varo;
    bool json = false;                       // `ports --json`
    std::vector<std::string> files;          // `measure FILE...`, `spectrum FILE`; "-" is standard input
    measure::WindowFunction window = measure::kDefaultWindow;   // `spectrum --window`
    bool quiet = false;                      // no progress line, no warnings
    bool operator==(const Command &) const = default;
};

struct UsageError {
    std::string message;   // one line, naming the option or argument
    std::string usage;     // the short usage of the command, several lines
};

inline constexpr double kVaroReadEverySeconds = 0.5;

std::variant<Command, UsageError> parseCommandLine(const std::vector<std::string> &args);

// The full --help text: usage lines, description, options, exit status.
std::string helpText();
// The help of one command ("tarnel capture") or of a group of them ("varo").
std::string helpText(const std::string &command);
std::string versionText();

} // namespace boardctl
