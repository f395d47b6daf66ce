// Parsing of boardctl's command line: CLI11 reads the command words and the options of
// each command from the tables below; each option's rule checks and applies its value.
#include "boardctl/Options.h"

#include "board/CaptureOptions.h"
#include "registry/Registry.h"
#include "serial/ModeString.h"
#include "text/Decimal.h"
#include "text/Quoted.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <span>

namespace boardctl {
namespace {

constexpr int kMaxTimeoutMs = 3'600'000;
// About 115 days, the most that --every and --duration take: 10000000 passes, 10000001 is refused.
constexpr double kMaxSeconds = 1e7;

constexpr Action kScope = Action::ScopeCapture;
constexpr Action kRead = Action::VaroRead;
constexpr Action kWrite = Action::VaroWrite;
constexpr Action kMeasure = Action::Measure;
constexpr Action kSpectrum = Action::Spectrum;
constexpr Action kPorts = Action::Ports;

// The commands: their words, how the help lists them and their short usage.
struct CommandRule {
    Action action;
    std::string words;      // "tarnel capture"
    std::string synopsis;   // after "boardctl " in the help's usage lines
    std::string listed;     // the name in the help's list of commands
    std::string summary;
    std::string usage;      // after a usage error
    std::string_view exits;      // its exit statuses, as its help lists them
    bool records;                // writes or reads record files
    const board::ScopeBoard *scopeBoard = nullptr;   // a capture's board
};

// Each command's exit statuses, for its own help; the program's help lists them all.
constexpr std::string_view kCaptureExits =
    "  0    every reply complete\n"
    "  1    at least one reply short, missing or too long (its record says so in its\n"
    "       reply line)\n"
    "  2    usage error\n"
    "  3    the port did not open\n"
    "  4    a file or standard output could not be written (a full disk ends a log:\n"
    "       the rows written stay)\n"
    "  130  interrupted\n";
constexpr std::string_view kReadExits =
    "  0    every poll answered whole\n"
    "  1    at least one poll not answered whole (its row is empty where an answer is\n"
    "       missing)\n"
    "  2    usage error\n"
    "  3    the port did not open\n"
    "  4    the log or standard output could not be written (a full disk ends a log:\n"
    "       the rows written stay)\n"
    "  130  interrupted\n";
constexpr std::string_view kWriteExits =
    "  0    everything sent\n"
    "  1    the port closed before everything was sent\n"
    "  2    usage error\n"
    "  3    the port did not open\n"
    "  130  interrupted\n";
constexpr std::string_view kMeasureExits =
    "  0    every file measured\n"
    "  2    usage error\n"
    "  4    a file could not be read, or standard output could not be written\n";
constexpr std::string_view kSpectrumExits =
    "  0    the spectrum of every channel\n"
    "  1    a channel has too few samples with data for a spectrum (fewer than 8):\n"
    "       its column stays empty; with no channel left, nothing is written\n"
    "  2    usage error\n"
    "  4    the record could not be read, or the output could not be written or is\n"
    "       the record itself\n";
constexpr std::string_view kPortsExits =
    "  0    the list written (also when it is empty)\n"
    "  2    usage error\n"
    "  4    standard output could not be written\n";

// The scope boards' names joined for a sentence: "tarnel, borvis" or "Tarnel and Borvis".
std::string joinedNames(bool titles, std::string_view last)
{
    std::string names;
    const auto boards = registry::scopeBoards();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        std::string name(boards[i]->name);
        if (titles)
            name[0] = char(name[0] - 'a' + 'A');
        names += (i == 0 ? "" : i + 1 == boards.size() ? std::string(last) : std::string(", ")) + name;
    }
    return names;
}

// "38400" of ",38400,N,8,1".
std::string baudOf(std::string_view lineMode)
{
    return std::to_string(parseLineSettings(lineMode).value_or(PortConfig{}).baud);
}

// The capture options that only some boards take, as a usage line shows them.
const std::vector<std::pair<std::string_view, std::string_view>> &scopeOnlyOptions()
{
    static const std::vector<std::pair<std::string_view, std::string_view>> options{
        {"channels", "[--channels 1|2]"}, {"level", "[--level 0..255]"}};
    return options;
}

// A scope board's capture command, from its descriptor.
CommandRule captureRule(const board::ScopeBoard &scope)
{
    const std::string words = std::string(scope.name) + " capture";
    std::string title(scope.name);
    title[0] = char(title[0] - 'a' + 'A');
    const std::string prefix = "usage: boardctl " + words + " ";
    const std::string indent(prefix.size(), ' ');
    std::string own;
    for (const auto &[setting, usage] : scopeOnlyOptions())
        if (board::hasOption(scope, setting))
            own += std::string(usage) + " ";
    return {kScope,
            words,
            words + " [OPTION]...",
            words,
            "capture records from the " + title + " scope board (" + baudOf(scope.lineMode) + " baud)",
            prefix + "[--port P] [--timebase T] [--source a|b|ext] [--edge rising|falling]\n" + indent + own
                + "[--count N] [--every S] [--duration S] [--out PATTERN]\n" + indent
                + "[--measure] [--timeout MS] [-q]\n",
            kCaptureExits,
            true,
            &scope};
}

// A new command is one line here, one function in Commands.h and its options' entries
// below; a new scope board needs none of them.
const std::vector<CommandRule> &commandTable()
{
    static const std::vector<CommandRule> table = [] {
        std::vector<CommandRule> rules;
        for (const board::ScopeBoard *scope : registry::scopeBoards())
            rules.push_back(captureRule(*scope));
        for (CommandRule rule : std::initializer_list<CommandRule>{
            {kRead, "varo read", "varo read [OPTION]...", "varo read",
             "poll the VARO board's inputs, one CSV row per poll (19200 baud)",
             "usage: boardctl varo read [--port P] [--count N] [--every S] [--duration S] [--out PATH] [--timeout MS]\n"
             "                          [--dout BYTE] [-q]\n",
             kReadExits, false},
            {kWrite, "varo write", "varo write [OPTION]...", "varo write", "set the VARO board's outputs",
             "usage: boardctl varo write [--port P] [--dout BYTE] [--aout-a 0..255] [--aout-b 0..255] [-q]\n",
             kWriteExits, false},
            {kMeasure, "measure", "measure FILE...", "measure FILE...",
             "print the measurement rows of record files ('-': one from\n"
             "standard input); with several files a first column names the\n"
             "file of each row",
             "usage: boardctl measure [-q] FILE...\n",
             kMeasureExits, true},
            {kSpectrum, "spectrum", "spectrum FILE [OPTION]...", "spectrum FILE",
             "print the spectrum of a record file ('-': from standard input),\n"
             "one CSV row per frequency: frequency_hz,A_dbfs,B_dbfs (no B_dbfs\n"
             "for one channel), levels in dB relative to a full-scale sine\n"
             "(0 to 255)",
             "usage: boardctl spectrum FILE [--window hann|rect|hamming|blackman-harris] [--out PATH] [-q]\n",
             kSpectrumExits, true},
            {kPorts, "ports", "ports [--json]", "ports",
             "list the serial ports a board could be on: device, COMn\n"
             "names, /dev/serial/by-id name, USB ids, vendor, product and\n"
             "serial number, under a header row on a terminal (--json: as a\n"
             "JSON array)",
             "usage: boardctl ports [--json] [-q]\n",
             kPortsExits, false},
        })
            rules.push_back(std::move(rule));
        return rules;
    }();
    return table;
}

std::string unknownCommand(std::string_view word)
{
    return "unknown command " + text::quoted(word) + " (" + joinedNames(false, ", ")
           + ", varo, measure, spectrum or ports)";
}

// The rule of a command; a capture's by its board.
const CommandRule *commandRule(Action action, const board::ScopeBoard *scope = nullptr)
{
    for (const CommandRule &rule : commandTable())
        if (rule.action == action && rule.scopeBoard == scope)
            return &rule;
    return nullptr;
}

std::string allUsages()
{
    std::string usages;
    for (const CommandRule &rule : commandTable())
        usages += rule.usage;
    return usages + "       boardctl --help | --version\n";
}

// Plain decimal digits, no sign, in int range; leading zeros are taken as typed.
std::optional<int> parseWhole(std::string_view text)
{
    return text::parseDecimal(text, text::LeadingZeros::Allowed);
}

std::optional<int> parseInRange(std::string_view text, int low, int high)
{
    const std::optional<int> value = parseWhole(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// A byte as decimal, 0x hex or 0b binary: 5, 0x05, 0b00000101.
std::optional<int> parseByte(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X"))
        base = 16;
    else if (text.starts_with("0b") || text.starts_with("0B"))
        base = 2;
    // std::from_chars knows no 0x or 0b prefix and would stop after the 0, so the prefix goes
    // first: "0b00000101" is read as "00000101" in base 2 and gives 5.
    if (base != 10)
        text.remove_prefix(2);
    if (base == 10)
        return parseInRange(text, 0, 255);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars takes a minus sign for an int, so "0x-5" has to be refused by its first
    // character. It also stops without an error at the first foreign digit: "0b102" ends before
    // the 2, which the comparison with the text's end catches. "0x" alone is empty by now, and
    // "0x1FF" is 511, over 255.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()
        || value > 255)
        return std::nullopt;
    return value;
}

// Seconds as plain decimal digits with an optional fraction: 60, 0.5, 1.25.
std::optional<double> parseSeconds(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The digits are checked separately because from_chars for a double also takes "1e5", "inf"
    // and "-1". A point needs digits on both sides, so "5." and ".5" are refused; in "1.2.3" the
    // fraction is "2.3", whose point is no digit.
    if (whole.empty() || !digits(whole) || !digits(fraction)
        || (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value > kMaxSeconds)
        return std::nullopt;
    return value;
}

// A value that is most likely the next option, forgotten value and all: "--out", "-q".
// "-" (standard input or output) and negative numbers are values.
bool looksLikeOption(std::string_view value)
{
    // "-5" and "-" count as values, "--" and "-q" do not. A file name such as "-x.csv" counts as
    // an option too; "./-x.csv" names the same file and passes.
    return value.starts_with("--")
           || (value.size() >= 2 && value[0] == '-' && ((value[1] >= 'a' && value[1] <= 'z')
                                                        || (value[1] >= 'A' && value[1] <= 'Z')));
}

// Reads an option's value into the command; returns what is wrong with it, or nothing.
using Apply = std::function<std::optional<std::string>(Command &, std::string_view value)>;

struct OptionRule {
    std::string_view names;       // as CLI11 takes them: "--port", "-q,--quiet"
    std::string_view valueName;   // "P"; empty for a flag, which takes no value
    std::vector<Action> actions;
    std::string help;             // the help's description, lines after the first indented
    Apply apply;
    // A capture option (board/CaptureOptions.h), which a scope's command has only where
    // its board takes it.
    std::string_view setting = {};
    // The one scope board whose command has it, where its description is that board's own.
    const board::ScopeBoard *scopeBoard = nullptr;
};

// Whether the command of `rule` (a capture's of its board) has the option.
bool takes(const OptionRule &option, Action action, const board::ScopeBoard *scope)
{
    return std::find(option.actions.begin(), option.actions.end(), action) != option.actions.end()
           && (option.setting.empty() || !scope || board::hasOption(*scope, option.setting))
           && (!option.scopeBoard || option.scopeBoard == scope);
}

// A capture option's value, by the board's rules.
Apply captureOption(std::string_view setting)
{
    return [setting](Command &c, std::string_view value) {
        return board::applyOption(*c.scopeBoard, setting, value, c.scope);
    };
}

// The name messages use: the long one.
std::string_view longName(const OptionRule &rule)
{
    // Without a comma rfind() gives npos, and npos + 1 wraps to 0, so the whole of "--port" is
    // taken. In "-q,--quiet" the comma is at 2, and the text from 3 on is "--quiet".
    return rule.names.substr(rule.names.rfind(',') + 1);
}

// Writes the target even when the value is wrong, which empties it; read() then drops the whole
// command. The optional keeps a given 0 apart from an option not given, which checkTogether()
// relies on. The text in what completes the sentence "... is not".
std::optional<std::string> setByte(std::optional<int> &target, std::string_view value, const char *what)
{
    target = parseByte(value);
    if (!target)
        return text::quoted(value) + " is not " + what;
    return std::nullopt;
}

// Changes the target only when the value is good. For --duration the optional is emplaced before
// this runs, so it already holds 0 when a wrong value is refused; the command is dropped then.
std::optional<std::string> setSeconds(double &target, std::string_view value)
{
    const std::optional<double> seconds = parseSeconds(value);
    if (!seconds)
        return text::quoted(value) + " is not a number of seconds 0 or more (such as 60 or 0.5)";
    target = *seconds;
    return std::nullopt;
}

constexpr std::string_view kQuietNames = "-q,--quiet";

std::optional<std::string> setTimeout(Command &command, std::string_view value)
{
    command.run.timeoutMs = parseInRange(value, 1, kMaxTimeoutMs);
    if (!command.run.timeoutMs)
        return text::quoted(value) + " is not a time-out in milliseconds from 1 to " + std::to_string(kMaxTimeoutMs);
    return std::nullopt;
}

std::optional<std::string> setOut(Command &command, std::string_view value)
{
    if (value.empty())
        return std::string("the file name is empty");
    command.run.out = value == "-" ? std::string() : std::string(value);
    return std::nullopt;
}

// "time per division ... (25us/Teil, 75ms/T.) or short (25us, 75ms); default 25us": the
// board's first and last timebase, and its first as the default.
std::string timebaseHelp(const board::ScopeBoard &scope)
{
    const std::string_view first = scope.timebases.front().caption;
    const std::string_view last = scope.timebases.back().caption;
    return "time per division as the window shows it (" + std::string(first) + ", " + std::string(last) + ")\n"
           + "or short (" + std::string(board::shortForm(first)) + ", " + std::string(board::shortForm(last))
           + "); default " + std::string(board::shortForm(first));
}

std::optional<std::string> setCount(Command &command, std::string_view value)
{
    const std::optional<int> count = parseWhole(value);
    if (!count)
        return text::quoted(value) + " is not a whole number 0 or more";
    command.run.count = *count;
    return std::nullopt;
}

std::optional<std::string> setDuration(Command &command, std::string_view value)
{
    return setSeconds(command.run.durationSeconds.emplace(), value);
}

std::optional<std::string> setDout(Command &command, std::string_view value)
{
    return setByte(command.varo.dout, value, "a byte (0 to 255, 0x00 to 0xFF or 0b00000000 to 0b11111111)");
}

// The options whose description is each scope board's own: the timebase, and the level
// with the board's start level.
std::vector<OptionRule> boardOptions(std::string_view names)
{
    std::vector<OptionRule> rules;
    for (const board::ScopeBoard *scope : registry::scopeBoards()) {
        if (names == "--timebase")
            rules.push_back({"--timebase", "T", {kScope}, timebaseHelp(*scope), captureOption("timebase"), "timebase",
                             scope});
        else if (names == "--level" && board::hasOption(*scope, "level"))
            rules.push_back({"--level", "0..255", {kScope},
                             "trigger level (default " + std::to_string(scope->startLevel) + ")",
                             captureOption("level"), "level", scope});
    }
    return rules;
}

const std::vector<OptionRule> &optionTable()
{
    static const std::vector<OptionRule> table = [] {
        std::vector<OptionRule> rules{
            {"--port", "P", {kScope, kRead, kWrite},
             "COM1, COM2 or a device path (default COM1); COMn is the device\n"
             "in the environment variable SERIAL_COMn, else /dev/ttyS<n-1>",
             [](Command &c, std::string_view v) -> std::optional<std::string> {
                 if (v.empty())
                     return std::string("the port is empty; give COM1, COM2 or a device path");
                 c.run.port = v;
                 return std::nullopt;
             }},
        };
        const auto append = [&rules](std::vector<OptionRule> more) {
            for (OptionRule &rule : more)
                rules.push_back(std::move(rule));
        };
        append(boardOptions("--timebase"));
        append({
            {"--source", "a|b|ext", {kScope},
             "trigger source: channel A, channel B or the external input\n"
             "(default a)",
             captureOption("source"), "source"},
            {"--edge", "rising|falling", {kScope}, "trigger edge (default rising)", captureOption("edge"), "edge"},
            {"--channels", "1|2", {kScope}, "channel A only, or A and B (default 2)", captureOption("channels"),
             "channels"},
        });
        append(boardOptions("--level"));
        append({
            {"--count", "N", {kScope}, "number of captures (default 1; 0 = until interrupted)", setCount},
            {"--count", "N", {kRead}, "number of polls (default 1; 0 = until interrupted)", setCount},
            {"--every", "S", {kScope},
             "at least S seconds (decimal) from one request's start to the\n"
             "next (default 0)",
             [](Command &c, std::string_view v) { return setSeconds(c.run.everySeconds, v); }},
            {"--every", "S", {kRead},
             "at least S seconds (decimal) from one request's start to the\n"
             "next (default 0.5)",
             [](Command &c, std::string_view v) { return setSeconds(c.run.everySeconds, v); }},
            {"--duration", "S", {kScope},
             "no capture starts later than S seconds (decimal) after the\n"
             "first: bounds a --count 0 run by time",
             setDuration},
            {"--duration", "S", {kRead},
             "no poll starts later than S seconds (decimal) after the first:\n"
             "bounds a --count 0 run by time",
             setDuration},
            {"--out", "PATTERN", {kScope},
             "one record file per capture; {n} becomes the capture number\n"
             "from 000001, {time} the capture time (20261216T145502.123Z).\n"
             "Without it, or as -, one record goes to standard output (none\n"
             "to a terminal when no byte came). With --measure: the CSV file\n"
             "each row is appended to as it comes; a new file starts with the\n"
             "header, a log with the same header is continued, another file\n"
             "is refused",
             setOut},
            {"--out", "PATH", {kRead},
             "the CSV file each row is appended to as it comes (default:\n"
             "standard output, as with -); a new file starts with the header,\n"
             "a log with the same header is continued, another file is refused",
             setOut},
            {"--out", "PATH", {kSpectrum},
             "the CSV file of the spectrum, written whole; not the record file\n"
             "itself (default: standard output, as with -)",
             setOut},
            {"--measure", "", {kScope},
             "instead of records, one CSV row of measurements per capture:\n"
             "time, then per channel min, max, pp, mean, period_s,\n"
             "frequency_hz, then per channel rms, duty_percent, rise_s, fall_s,\n"
             "fundamental_hz (the spectrum's peak); measure prints the same",
             [](Command &c, std::string_view) -> std::optional<std::string> {
                 c.run.measure = true;
                 return std::nullopt;
             }},
            {"--window", "W", {kSpectrum},
             "the window function, hann (default), rect, hamming or\n"
             "blackman-harris",
             [](Command &c, std::string_view v) -> std::optional<std::string> {
                 const std::optional<measure::WindowFunction> window = measure::windowFromName(v);
                 if (!window)
                     return text::quoted(v) + " is not hann, rect, hamming or blackman-harris";
                 c.window = *window;
                 return std::nullopt;
             }},
            {"--timeout", "MS", {kScope},
             "read time-out in milliseconds (default: the timebase's recording\n"
             "time plus 2000)",
             setTimeout},
            {"--timeout", "MS", {kRead}, "read time-out in milliseconds (default 300)", setTimeout},
            {"--dout", "BYTE", {kRead},
             "the eight digital outputs, as 5, 0x05 or 0b00000101, written\n"
             "before each poll; left as they are unless given",
             setDout},
            {"--dout", "BYTE", {kWrite}, "the eight digital outputs, as 5, 0x05 or 0b00000101", setDout},
            {"--aout-a", "0..255", {kWrite}, "analog output A (0.02 V per step)",
             [](Command &c, std::string_view v) { return setByte(c.varo.aoutA, v, "a value from 0 to 255"); }},
            {"--aout-b", "0..255", {kWrite}, "analog output B",
             [](Command &c, std::string_view v) { return setByte(c.varo.aoutB, v, "a value from 0 to 255"); }},
            {"--json", "", {kPorts}, "the list as a JSON array",
             [](Command &c, std::string_view) -> std::optional<std::string> {
                 c.json = true;
                 return std::nullopt;
             }},
            {kQuietNames, "", {kScope, kRead, kWrite, kMeasure, kSpectrum, kPorts},
             "only errors on standard error; before the command or after it",
             [](Command &c, std::string_view) -> std::optional<std::string> {
                 c.quiet = true;
                 return std::nullopt;
             }},
        });
        return rules;
    }();
    return table;
}

const OptionRule &quietRule()
{
    const std::vector<OptionRule> &table = optionTable();
    return *std::find_if(table.begin(), table.end(), [](const OptionRule &rule) { return rule.names == kQuietNames; });
}

// ---- help ------------------------------------------------------------------------------

// A command's usage line after "Usage: " or "or:  ": -q may stand before the command.
std::string usageLine(const CommandRule &rule)
{
    return "boardctl [-q] " + rule.synopsis + "\n";
}

constexpr std::size_t kHelpColumn = 20;

// "  --port P          COM1, ..." with the description's further lines under its first.
std::string helpRow(std::string_view term, std::string_view description)
{
    // The term and its two leading spaces need at least two more before column 20. "--source
    // a|b|ext" has 16 characters, 18 with the indent, and just fits; a longer term such as "--edge
    // rising|falling" gets a line of its own, and the description starts on the next.
    std::string row = "  " + std::string(term);
    if (row.size() + 2 > kHelpColumn)
        row += "\n" + std::string(kHelpColumn, ' ');
    else
        row += std::string(kHelpColumn - row.size(), ' ');
    // Each pass copies one line of the description and indents the one after it. At the last line
    // end is npos, so the length end - start reaches past the text and substr() cuts it there. A
    // row therefore ends with a line end, even for an empty description.
    for (std::size_t start = 0;;) {
        const std::size_t end = description.find('\n', start);
        row += description.substr(start, end - start);
        row += '\n';
        if (end == std::string_view::npos)
            return row;
        row += std::string(kHelpColumn, ' ');
        start = end + 1;
    }
}

// "--port P" or "-q, --quiet".
std::string helpTerm(const OptionRule &rule)
{
    std::string term(rule.names);
    if (const std::size_t comma = term.find(','); comma != std::string::npos)
        term.insert(comma + 1, " ");
    if (!rule.valueName.empty())
        term += " " + std::string(rule.valueName);
    return term;
}

// "tarnel capture, borvis capture:" on a line before the description of an option that
// has another rule, with another description, for other commands.
std::string commandsOf(const OptionRule &rule)
{
    const std::vector<OptionRule> &table = optionTable();
    const bool shared = std::count_if(table.begin(), table.end(),
                                      [&](const OptionRule &other) { return other.names == rule.names; })
                        > 1;
    if (!shared)
        return {};
    std::string words;
    for (const CommandRule &command : commandTable())
        if (takes(rule, command.action, command.scopeBoard))
            words += (words.empty() ? "" : ", ") + command.words;
    return words + ":\n";
}

// "spectrum: " before the description of an option of one command only, in the help of
// all commands; an option with rules for several commands has its line of them instead.
std::string onlyCommandOf(const OptionRule &rule)
{
    const CommandRule *only = nullptr;
    for (const CommandRule &command : commandTable())
        if (takes(rule, command.action, command.scopeBoard)) {
            if (only)
                return {};
            only = &command;
        }
    if (!only || !commandsOf(rule).empty())
        return {};
    return only->words + ": ";
}

// The rows of one command's options, or with no command of all of them.
std::string optionRows(const CommandRule *of)
{
    std::string rows;
    for (const OptionRule &rule : optionTable()) {
        if (!of)
            rows += helpRow(helpTerm(rule), commandsOf(rule) + onlyCommandOf(rule) + rule.help);
        else if (takes(rule, of->action, of->scopeBoard))
            rows += helpRow(helpTerm(rule), rule.help);
    }
    return rows;
}

const char *const kExitStatus =
    "Exit status:\n"
    "  0    every reply complete\n"
    "  1    at least one reply short, missing or too long (its record says so in its\n"
    "       reply line); spectrum: a channel with too few samples for a spectrum\n"
    "  2    usage error\n"
    "  3    the port did not open\n"
    "  4    a file or standard output could not be read or written (a full disk ends\n"
    "       a log: the rows written stay)\n"
    "  130  interrupted\n";

std::string commandHelp(const CommandRule &rule)
{
    std::string summary(rule.summary);
    summary[0] = char(summary[0] - 'a' + 'A');
    std::string help = "Usage: " + usageLine(rule) + summary + ".\n\n";
    if (rule.action == kMeasure)
        help += "Every file is read as strictly as the windows open it before any row is printed;\n"
                "a row holds the columns that a capture's --measure prints.\n\n";
    help += "Options:\n" + optionRows(&rule);
    help += helpRow("-h, --help", "show this help and exit");
    return help + "\nExit status:\n" + std::string(rule.exits) + "\nSee 'boardctl --help' for "
           + (rule.records ? "the record format and examples.\n" : "the other commands and examples.\n");
}

// ---- parsing ---------------------------------------------------------------------------

// CLI11's result of a flag given without a value: the flag's default value ("--measure"
// gives it, "--measure=yes" gives "yes", which is refused).
constexpr const char *kGiven = "given";

// CLI11 keeps the default in braces per name, so each name gets its own: "-q,--quiet" becomes
// "-q{given},--quiet{given}". Without it a bare flag would arrive as "true", the same as
// --quiet=true, and read() could not tell them apart.
std::string flagNames(std::string_view names)
{
    std::string withDefaults;
    for (std::size_t start = 0;;) {
        const std::size_t end = names.find(',', start);
        withDefaults += names.substr(start, end - start);
        withDefaults += std::string("{") + kGiven + "}";
        if (end == std::string_view::npos)
            return withDefaults;
        withDefaults += ',';
        start = end + 1;
    }
}

UsageError usageError(const CommandRule *rule, std::string message)
{
    return {std::move(message), rule ? std::string(rule->usage) : allUsages()};
}

bool hasPlaceholder(std::string_view pattern)
{
    return pattern.find("{n}") != std::string_view::npos || pattern.find("{time}") != std::string_view::npos;
}

// What no single option can tell.
std::optional<std::string> checkTogether(const Command &command)
{
    const bool scope = command.action == kScope;
    if (scope && !command.run.measure && command.run.count != 1 && !hasPlaceholder(command.run.out)) {
        const std::string count = command.run.count == 0 ? "0 (until interrupted)" : std::to_string(command.run.count);
        return "--count " + count + " makes more than one record: give --out with {n} or {time} in it";
    }
    if (command.action == Action::VaroWrite && !command.varo.dout && !command.varo.aoutA && !command.varo.aoutB)
        return std::string("varo write: nothing to send; give --dout, --aout-a or --aout-b");
    if (command.action == Action::Measure && command.files.empty())
        return std::string("measure: no FILE given");
    if (command.action == Action::Spectrum && command.files.size() != 1)
        return std::string(command.files.empty() ? "spectrum: no FILE given" : "spectrum: one FILE at a time");
    return std::nullopt;
}

// The commands as CLI11 subcommands, "tarnel" holding "capture", each with the options
// of its rules; what was parsed is read back from it.
class CommandLine {
public:
    CommandLine()
    {
        m_app.set_version_flag("-V,--version", versionText());
        setUp(m_app);
        // The one option of every command, also taken before the command's words.
        m_globalQuiet = m_app.add_flag(flagNames(kQuietNames));
        m_globalQuiet->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        for (const CommandRule &rule : commandTable()) {
            // The words before the last are groups ("tarnel", "varo"), made once.
            CLI::App *group = &m_app;
            const std::size_t last = rule.words.rfind(' ');
            if (last != std::string_view::npos) {
                const std::string word(rule.words.substr(0, last));
                CLI::App *found = findSubcommand(m_app, word);
                group = found ? found : setUp(*m_app.add_subcommand(word));
            }
            CLI::App *app = group->add_subcommand(std::string(rule.words.substr(last + 1)));
            // Left-over arguments are named by the messages below, not by CLI11's.
            app->allow_extras();
            m_commands[app] = &rule;
            if (rule.action == kMeasure || rule.action == kSpectrum)
                app->add_option("FILE", m_files);
            for (const OptionRule &option : optionTable()) {
                if (!takes(option, rule.action, rule.scopeBoard))
                    continue;
                CLI::Option *added = option.valueName.empty() ? app->add_flag(flagNames(option.names))
                                                              : app->add_option(std::string(option.names));
                added->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
                m_options[added] = &option;
            }
        }
    }

    std::variant<Command, UsageError> parse(const std::vector<std::string> &args)
    {
        try {
            // CLI11 takes the arguments last first.
            m_app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        } catch (const CLI::CallForHelp &) {
            Command help;
            help.helpOf = selectedWords();
            return help;
        } catch (const CLI::CallForVersion &) {
            Command version;
            version.action = Action::Version;
            return version;
        } catch (const CLI::RequiredError &) {
            return missingCommandWord(args);
        } catch (const CLI::ArgumentMismatch &) {
            // Only an option at the very end can lack its value: any argument after an
            // option is taken as its value, and checked below.
            return usageError(selectedRule(), args.back() + " needs a value");
        } catch (const CLI::ParseError &error) {
            return usageError(selectedRule(), error.what());
        }
        return read(args);
    }

private:
    // The program and a group of commands: one command word must follow, and after it no
    // other is taken as one (so that `measure varo` reads a file named varo).
    static CLI::App *setUp(CLI::App &app)
    {
        // Extras are allowed so that an unknown word, as in "varo poll", does not end in CLI11's
        // own message: the missing subcommand raises RequiredError, and missingCommandWord()
        // writes the text.
        app.allow_extras();
        app.require_subcommand(1);
        return &app;
    }

    static CLI::App *findSubcommand(CLI::App &app, const std::string &name)
    {
        // With a filter, get_subcommands() lists the subcommands that were declared; without one
        // it lists those found in the parsed arguments, which is what selected() uses.
        for (CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
            if (sub->get_name() == name)
                return sub;
        return nullptr;
    }

    // The command words given, as far as they go: "tarnel capture", "varo", "".
    std::vector<CLI::App *> selected() const
    {
        // Follows the first parsed subcommand of each level, which is enough because setUp()
        // allows one per level. The chain runs from the outermost word inwards, so back() is the
        // command itself once parsing succeeded.
        std::vector<CLI::App *> chain;
        for (const CLI::App *app = &m_app; !app->get_subcommands().empty();) {
            chain.push_back(app->get_subcommands().front());
            app = chain.back();
        }
        return chain;
    }

    std::string selectedWords() const
    {
        std::string words;
        for (const CLI::App *app : selected())
            words += (words.empty() ? "" : " ") + app->get_name();
        return words;
    }

    const CommandRule *selectedRule() const
    {
        const std::vector<CLI::App *> chain = selected();
        if (chain.empty() || !m_commands.contains(chain.back()))
            return nullptr;
        return m_commands.at(chain.back());
    }

    // The arguments the app did not take. CLI11 keeps the "--" that ended the options
    // among them, which was taken as such.
    static std::vector<std::string> extras(const CLI::App &app)
    {
        std::vector<std::string> left = app.remaining();
        if (const auto mark = std::find(left.begin(), left.end(), "--"); mark != left.end())
            left.erase(mark);
        return left;
    }

    // A group without its second word ("tarnel", "varo poll"), or no command at all.
    UsageError missingCommandWord(const std::vector<std::string> &args) const
    {
        const std::string group = selectedWords();
        if (group == "varo")
            return usageError(nullptr, "varo: expected 'read' or 'write' after it");
        if (!group.empty())
            return usageError(nullptr, group + ": expected 'capture' after it");
        const auto word = std::find_if_not(args.begin(), args.end(), isGlobalOption);
        if (word == args.end())
            return usageError(nullptr, "no command given");
        return usageError(nullptr, unknownCommand(*word));
    }

    // -q or --quiet, the option that may come before the command's words (with a value,
    // refused below for having one).
    static bool isGlobalOption(const std::string &arg)
    {
        return arg == "-q" || arg == "--quiet" || arg.starts_with("--quiet=");
    }

    std::variant<Command, UsageError> read(const std::vector<std::string> &args)
    {
        const std::vector<CLI::App *> chain = selected();
        // Something before the command words but -q is no command.
        const auto word = std::find_if_not(args.begin(), args.end(), isGlobalOption);
        if (*word != chain.front()->get_name())
            return usageError(nullptr, unknownCommand(*word));
        CLI::App &app = *chain.back();
        const CommandRule &rule = *m_commands.at(&app);
        Command command;
        command.action = rule.action;
        if (command.action == Action::VaroRead)
            command.run.everySeconds = kVaroReadEverySeconds;
        command.scopeBoard = rule.scopeBoard;
        if (command.scopeBoard)
            command.scope = board::defaultSettings(*command.scopeBoard);
        const auto refused = [&](const std::string &message) { return usageError(&rule, message); };

        // The options as given, each occurrence with its value; -q before the command
        // first.
        std::vector<std::pair<const OptionRule *, std::string>> given;
        for (const std::string &value : m_globalQuiet->results())
            given.emplace_back(&quietRule(), value);
        std::map<const CLI::Option *, std::size_t> occurrences;
        for (const CLI::Option *option : app.parse_order())
            if (m_options.contains(option))   // not measure's FILE
                given.emplace_back(m_options.at(option), option->results().at(occurrences[option]++));

        // A value that is an option forgotten its value comes first: what follows it is
        // left over because of it.
        for (const auto &[option, value] : given) {
            const std::string name(longName(*option));
            if (option->valueName.empty() && value != kGiven)
                return refused(name + " takes no value");
            if (!option->valueName.empty() && looksLikeOption(value))
                return refused(name + ": expected a value, not " + text::quoted(value) + ", which looks like an option");
        }
        // What no option took, the command's own first, then what reached the groups
        // above it (an argument after "--").
        std::vector<std::string> left;
        for (auto app = chain.rbegin(); app != chain.rend(); ++app)
            for (const std::string &extra : extras(**app))
                left.push_back(extra);
        for (const std::string &extra : extras(m_app))
            left.push_back(extra);
        if (!left.empty()) {
            const std::string &extra = left.front();
            if (extra.size() > 1 && extra.starts_with('-'))
                return refused("unknown option " + text::quoted(extra.substr(0, extra.find('='))) + " for "
                               + text::quoted(rule.words));
            return refused("unexpected argument " + text::quoted(extra) + " for " + text::quoted(rule.words));
        }
        for (const auto &[option, value] : given)
            if (const std::optional<std::string> wrong = option->apply(command, value))
                return refused(std::string(longName(*option)) + ": " + *wrong);
        command.files = m_files;
        if (const std::optional<std::string> wrong = checkTogether(command))
            return refused(*wrong);
        return command;
    }

    CLI::App m_app{"", "boardctl"};
    CLI::Option *m_globalQuiet = nullptr;
    std::map<const CLI::App *, const CommandRule *> m_commands;
    std::map<const CLI::Option *, const OptionRule *> m_options;
    std::vector<std::string> m_files;
};

} // namespace

std::variant<Command, UsageError> parseCommandLine(const std::vector<std::string> &args)
{
    if (args.empty())
        return usageError(nullptr, "no command given");
    return CommandLine().parse(args);
}

std::string versionText()
{
    // BOARDHOST_VERSION has to be a string literal, since it is joined with its neighbours at
    // compile time.
    return "boardctl " BOARDHOST_VERSION "\n";
}

std::string helpText(const std::string &command)
{
    if (command.empty())
        return helpText();
    std::string group;
    for (const CommandRule &rule : commandTable()) {
        if (rule.words == command)
            return commandHelp(rule);
        if (rule.words.starts_with(command + " "))
            group += "  or:  " + usageLine(rule);
    }
    group.replace(0, 7, "Usage: ");
    return group + "Try 'boardctl " + command + " COMMAND --help' for the options of each.\n";
}

std::string helpText()
{
    std::string help;
    for (const CommandRule &rule : commandTable())
        help += (help.empty() ? "Usage: " : "  or:  ") + usageLine(rule);
    help += "Capture records from the " + joinedNames(true, " and ") + " scope boards, log their measurements,\n"
            "and read and drive the VARO I/O board, on a serial port, from the command line.\n"
            "\n"
            "Records are written in the boardhost record format (a '# key: value' header, then\n"
            "CSV), the same files the scope windows save and open. Data goes to standard output\n"
            "or to files; messages go to standard error. A record file appears complete or not\n"
            "at all: it is written under a temporary name and renamed. A log of rows grows row\n"
            "by row. An output that cannot be written is refused before the board is asked.\n"
            "\n"
            "Commands:\n";
    for (const CommandRule &rule : commandTable())
        help += helpRow(rule.listed, rule.summary);
    help += "\nOptions:\n" + optionRows(nullptr);
    help += helpRow("-h, --help", "show this help and exit; after a command, its own help");
    help += helpRow("-V, --version", "show the version and exit");
    help += "\n"
            "varo read prints time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din:\n"
            "the four analog words, their volts (0.005 V per count) and the input byte (empty\n"
            "when the board did not answer). varo write sends only what is given, in the order\n"
            "dout, aout-a, aout-b.\n"
            "\n"
            "A progress line (\"capture 3/10: 2048/4101 bytes\") is shown only when standard error\n"
            "is a terminal; -q leaves it out with every warning (such as a reply short).\n"
            "Ctrl-C, SIGTERM or a hang-up (SIGHUP) end the program at once; the files already\n"
            "written stay, a log keeps every row written, and a capture cut short leaves no\n"
            "file.\n"
            "\n";
    help += kExitStatus;
    help += "\n"
            "Examples:\n"
            "  boardctl tarnel capture --port /dev/ttyUSB0 --timebase 75ms --out rec.csv\n"
            "  boardctl borvis capture --count 0 --every 60 --out 'borvis-{time}.csv'\n"
            "  boardctl tarnel capture --count 0 --every 10 --duration 3600 --measure --out log.csv\n"
            "  boardctl varo read --count 0 --every 1\n"
            "  boardctl varo write --dout 0b00000101 --aout-a 128\n"
            "  boardctl measure rec.csv\n"
            "  boardctl tarnel capture --out - | boardctl measure -\n"
            "  boardctl spectrum rec.csv --window blackman-harris --out spectrum.csv\n"
            "  boardctl ports\n";
    return help;
}

} // namespace boardctl
