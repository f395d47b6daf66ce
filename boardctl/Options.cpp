// Parsing of boardctl's command line: one table of options, each with the commands it
// belongs to and the function that reads its value.
#include "Options.h"

#include "TimebaseNames.h"

#include "borvis/core/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <span>

namespace boardctl {
namespace {

constexpr int kMaxTimeoutMs = 3'600'000;
constexpr double kMaxEverySeconds = 1e7;

const char *const kTarnelUsage =
    "usage: boardctl tarnel capture [--port P] [--timebase T] [--source a|b|ext] [--edge rising|falling]\n"
    "                               [--channels 1|2] [--count N] [--every S] [--out PATTERN] [--measure] [--timeout MS]\n";
const char *const kBorvisUsage =
    "usage: boardctl borvis capture [--port P] [--timebase T] [--source a|b|ext] [--edge rising|falling]\n"
    "                               [--level 0..255] [--count N] [--every S] [--out PATTERN] [--measure] [--timeout MS]\n";
const char *const kVaroReadUsage =
    "usage: boardctl varo read [--port P] [--count N] [--every S] [--out PATH] [--timeout MS] [--dout BYTE]\n";
const char *const kVaroWriteUsage =
    "usage: boardctl varo write [--port P] [--dout BYTE] [--aout-a 0..255] [--aout-b 0..255]\n";
const char *const kMeasureUsage = "usage: boardctl measure FILE...\n";

std::string allUsages()
{
    return std::string(kTarnelUsage) + kBorvisUsage + kVaroReadUsage + kVaroWriteUsage + kMeasureUsage
           + "       boardctl --help | --version\n";
}

const char *usageOf(Action action)
{
    switch (action) {
    case Action::TarnelCapture: return kTarnelUsage;
    case Action::BorvisCapture: return kBorvisUsage;
    case Action::VaroRead: return kVaroReadUsage;
    case Action::VaroWrite: return kVaroWriteUsage;
    case Action::Measure: return kMeasureUsage;
    case Action::Help:
    case Action::Version: break;
    }
    return "";
}

const char *nameOf(Action action)
{
    switch (action) {
    case Action::TarnelCapture: return "tarnel capture";
    case Action::BorvisCapture: return "borvis capture";
    case Action::VaroRead: return "varo read";
    case Action::VaroWrite: return "varo write";
    case Action::Measure: return "measure";
    case Action::Help:
    case Action::Version: break;
    }
    return "";
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Plain decimal digits, no sign, in int range.
std::optional<int> parseWhole(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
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
    if (base != 10)
        text.remove_prefix(2);
    if (base == 10)
        return parseInRange(text, 0, 255);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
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
    if (whole.empty() || !digits(whole) || !digits(fraction)
        || (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)
        || value > kMaxEverySeconds)
        return std::nullopt;
    return value;
}

// Reads an option's value into the command; returns what is wrong with it, or nothing.
using Apply = std::function<std::optional<std::string>(Command &, std::string_view value)>;

struct OptionRule {
    std::string_view name;
    bool takesValue;
    std::vector<Action> actions;
    Apply apply;
};

constexpr Action kTarnel = Action::TarnelCapture;
constexpr Action kBorvis = Action::BorvisCapture;
constexpr Action kRead = Action::VaroRead;
constexpr Action kWrite = Action::VaroWrite;

record::Board boardOf(Action action)
{
    return action == Action::TarnelCapture ? record::Board::Tarnel : record::Board::Borvis;
}

std::optional<std::string> setByte(std::optional<int> &target, std::string_view value,
                                   const char *what)
{
    target = parseByte(value);
    if (!target)
        return quoted(value) + " is not " + what;
    return std::nullopt;
}

const std::vector<OptionRule> &optionTable()
{
    static const std::vector<OptionRule> table{
        {"--port", true, {kTarnel, kBorvis, kRead, kWrite},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             if (v.empty())
                 return std::string("the port is empty; give COM1, COM2 or a device path");
             c.run.port = v;
             return std::nullopt;
         }},
        {"--timebase", true, {kTarnel, kBorvis},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             const record::Board board = boardOf(c.action);
             const std::optional<int> index = findTimebase(board, v);
             if (!index)
                 return quoted(v) + " is not a timebase of " + std::string(record::boardName(board))
                        + " (" + timebaseList(board) + ")";
             c.scope.timebase = *index;
             return std::nullopt;
         }},
        {"--source", true, {kTarnel, kBorvis},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             if (v == "a")
                 c.scope.source = record::TriggerSource::A;
             else if (v == "b")
                 c.scope.source = record::TriggerSource::B;
             else if (v == "ext")
                 c.scope.source = record::TriggerSource::Ext;
             else
                 return quoted(v) + " is not a, b or ext";
             return std::nullopt;
         }},
        {"--edge", true, {kTarnel, kBorvis},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             if (v == "rising")
                 c.scope.edge = record::Edge::Rising;
             else if (v == "falling")
                 c.scope.edge = record::Edge::Falling;
             else
                 return quoted(v) + " is not rising or falling";
             return std::nullopt;
         }},
        {"--channels", true, {kTarnel},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             if (v != "1" && v != "2")
                 return quoted(v) + " is not 1 or 2";
             c.scope.channels = v == "1" ? 1 : 2;
             return std::nullopt;
         }},
        {"--level", true, {kBorvis},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             const std::optional<int> level = parseInRange(v, 0, 255);
             if (!level)
                 return quoted(v) + " is not a level from 0 to 255";
             c.scope.level = *level;
             return std::nullopt;
         }},
        {"--count", true, {kTarnel, kBorvis, kRead},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             const std::optional<int> count = parseWhole(v);
             if (!count)
                 return quoted(v) + " is not a whole number 0 or more";
             c.run.count = *count;
             return std::nullopt;
         }},
        {"--every", true, {kTarnel, kBorvis, kRead},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             const std::optional<double> seconds = parseSeconds(v);
             if (!seconds)
                 return quoted(v) + " is not a number of seconds 0 or more (such as 60 or 0.5)";
             c.run.everySeconds = *seconds;
             return std::nullopt;
         }},
        {"--out", true, {kTarnel, kBorvis, kRead},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             if (v.empty())
                 return std::string("the file name is empty");
             c.run.out = v;
             return std::nullopt;
         }},
        {"--measure", false, {kTarnel, kBorvis},
         [](Command &c, std::string_view) -> std::optional<std::string> {
             c.run.measure = true;
             return std::nullopt;
         }},
        {"--timeout", true, {kTarnel, kBorvis, kRead},
         [](Command &c, std::string_view v) -> std::optional<std::string> {
             c.run.timeoutMs = parseInRange(v, 1, kMaxTimeoutMs);
             if (!c.run.timeoutMs)
                 return quoted(v) + " is not a time-out in milliseconds from 1 to "
                        + std::to_string(kMaxTimeoutMs);
             return std::nullopt;
         }},
        {"--dout", true, {kRead, kWrite},
         [](Command &c, std::string_view v) {
             return setByte(c.varo.dout, v, "a byte (0 to 255, 0x00 to 0xFF or 0b00000000 to 0b11111111)");
         }},
        {"--aout-a", true, {kWrite},
         [](Command &c, std::string_view v) { return setByte(c.varo.aoutA, v, "a value from 0 to 255"); }},
        {"--aout-b", true, {kWrite},
         [](Command &c, std::string_view v) { return setByte(c.varo.aoutB, v, "a value from 0 to 255"); }},
    };
    return table;
}

const OptionRule *findOption(std::string_view name)
{
    for (const OptionRule &rule : optionTable())
        if (rule.name == name)
            return &rule;
    return nullptr;
}

UsageError usageError(Action action, std::string message)
{
    const char *usage = usageOf(action);
    return {std::move(message), *usage ? std::string(usage) : allUsages()};
}

bool hasPlaceholder(std::string_view pattern)
{
    return pattern.find("{n}") != std::string_view::npos || pattern.find("{time}") != std::string_view::npos;
}

// What no single option can tell.
std::optional<std::string> checkTogether(const Command &command)
{
    const bool scope = command.action == Action::TarnelCapture || command.action == Action::BorvisCapture;
    if (scope && !command.run.measure && command.run.count != 1 && !hasPlaceholder(command.run.out)) {
        const std::string count = command.run.count == 0 ? "0 (until interrupted)"
                                                         : std::to_string(command.run.count);
        return "--count " + count + " makes more than one record: give --out with {n} or {time} in it";
    }
    if (command.action == Action::VaroWrite && !command.varo.dout && !command.varo.aoutA
        && !command.varo.aoutB)
        return std::string("varo write: nothing to send; give --dout, --aout-a or --aout-b");
    if (command.action == Action::Measure && command.files.empty())
        return std::string("measure: no FILE given");
    return std::nullopt;
}

// The command words at the front: "tarnel capture", "varo read", "measure".
std::optional<Action> readCommandWords(std::span<const std::string> args, std::size_t &used,
                                       std::string &whyNot)
{
    const std::string &first = args[0];
    const auto second = [&](std::string_view word, Action action) -> std::optional<Action> {
        if (args.size() > 1 && args[1] == word) {
            used = 2;
            return action;
        }
        whyNot = first + ": expected " + quoted(word) + " after it";
        return std::nullopt;
    };
    if (first == "tarnel")
        return second("capture", Action::TarnelCapture);
    if (first == "borvis")
        return second("capture", Action::BorvisCapture);
    if (first == "varo") {
        if (args.size() > 1 && args[1] == "write") {
            used = 2;
            return Action::VaroWrite;
        }
        if (args.size() > 1 && args[1] != "read") {
            whyNot = "varo: expected 'read' or 'write' after it";
            return std::nullopt;
        }
        return second("read", Action::VaroRead);
    }
    if (first == "measure") {
        used = 1;
        return Action::Measure;
    }
    whyNot = "unknown command " + quoted(first) + " (tarnel, borvis, varo or measure)";
    return std::nullopt;
}

} // namespace

std::variant<Command, UsageError> parseCommandLine(const std::vector<std::string> &args)
{
    Command command;
    if (args.empty())
        return usageError(Action::Help, "no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        command.action = Action::Help;
        return command;
    }
    if (args[0] == "--version") {
        command.action = Action::Version;
        return command;
    }
    std::size_t i = 0;
    std::string whyNot;
    const std::optional<Action> action = readCommandWords(args, i, whyNot);
    if (!action)
        return usageError(Action::Help, whyNot);
    command.action = *action;
    if (command.action == Action::VaroRead)
        command.run.everySeconds = kVaroReadEverySeconds;
    if (command.action == Action::BorvisCapture)
        command.scope.level = parseWhole(borvis::kStartLevelText).value_or(0);

    for (; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            command = Command{};
            return command;
        }
        if (!arg.starts_with("-") || arg == "-") {
            if (command.action == Action::Measure) {
                command.files.push_back(arg);
                continue;
            }
            return usageError(command.action,
                              "unexpected argument " + quoted(arg) + " for " + quoted(nameOf(command.action)));
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRule *rule = findOption(name);
        if (!rule || std::find(rule->actions.begin(), rule->actions.end(), command.action) == rule->actions.end())
            return usageError(command.action,
                              "unknown option " + quoted(name) + " for " + quoted(nameOf(command.action)));
        std::string value;
        if (equals != std::string::npos) {
            if (!rule->takesValue)
                return usageError(command.action, name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (rule->takesValue) {
            if (i + 1 >= args.size())
                return usageError(command.action, name + " needs a value");
            value = args[++i];
        }
        if (const std::optional<std::string> wrong = rule->apply(command, value))
            return usageError(command.action, name + ": " + *wrong);
    }
    if (const std::optional<std::string> wrong = checkTogether(command))
        return usageError(command.action, *wrong);
    return command;
}

std::string versionText()
{
    return "boardctl " BOARDCTL_VERSION "\n";
}

std::string helpText()
{
    return "Usage: boardctl tarnel capture [OPTION]...\n"
           "  or:  boardctl borvis capture [OPTION]...\n"
           "  or:  boardctl varo read [OPTION]...\n"
           "  or:  boardctl varo write [OPTION]...\n"
           "  or:  boardctl measure FILE...\n"
           "Capture records from the Tarnel and Borvis scope boards, log their measurements,\n"
           "and read and drive the VARO I/O board, on a serial port, from the command line.\n"
           "\n"
           "Records are written in the boardhost record format (a '# key: value' header, then\n"
           "CSV), the same files the scope windows save and open. Data goes to standard output\n"
           "or to files; messages go to standard error. A record file appears complete or not\n"
           "at all: it is written under a temporary name and renamed. A log of rows grows row\n"
           "by row. An output that cannot be written is refused before the board is asked.\n"
           "\n"
           "Commands:\n"
           "  tarnel capture    capture records from the Tarnel scope board (38400 baud)\n"
           "  borvis capture    capture records from the Borvis scope board (38400 baud)\n"
           "  varo read         poll the VARO board's inputs, one CSV row per poll (19200 baud)\n"
           "  varo write        set the VARO board's outputs\n"
           "  measure FILE...   print the measurement rows of record files\n"
           "\n"
           "Options:\n"
           "  --port P          COM1, COM2 or a device path (default COM1); COMn is the device\n"
           "                    in the environment variable SERIAL_COMn, else /dev/ttyS<n-1>\n"
           "  --timebase T      time per division as the window shows it (25us/Teil, 75ms/T.)\n"
           "                    or short (25us, 75ms); default the first: tarnel 25us, borvis 50us\n"
           "  --source a|b|ext  trigger source: channel A, channel B or the external input\n"
           "                    (default a)\n"
           "  --edge rising|falling\n"
           "                    trigger edge (default rising)\n"
           "  --channels 1|2    tarnel: channel A only, or A and B (default 2)\n"
           "  --level 0..255    borvis: trigger level (default 123)\n"
           "  --count N         number of captures or polls (default 1; 0 = until interrupted)\n"
           "  --every S         at least S seconds (decimal) from one request's start to the\n"
           "                    next (default 0; 0.5 for varo read)\n"
           "  --out PATTERN     one record file per capture; {n} becomes the capture number\n"
           "                    from 000001, {time} the capture time (20261216T145502.123Z).\n"
           "                    Without it one record goes to standard output. For --measure\n"
           "                    and varo read: the CSV file each row is appended to as it\n"
           "                    comes; a new file starts with the header, a log with the same\n"
           "                    header is continued, another file is refused\n"
           "  --measure         instead of records, one CSV row of measurements per capture:\n"
           "                    time, then per channel min, max, pp, mean, period_s, frequency_hz\n"
           "  --timeout MS      read time-out in milliseconds (default: the timebase's recording\n"
           "                    time plus 2000; 300 for varo read)\n"
           "  --dout BYTE       varo: the eight digital outputs, as 5, 0x05 or 0b00000101;\n"
           "                    varo read writes them before each poll only when given\n"
           "  --aout-a 0..255   varo write: analog output A (0.02 V per step)\n"
           "  --aout-b 0..255   varo write: analog output B\n"
           "  -h, --help        show this help and exit (also after any command)\n"
           "  --version         show the version and exit\n"
           "\n"
           "varo read prints time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din:\n"
           "the four analog words, their volts (0.005 V per count) and the input byte (empty\n"
           "when the board did not answer). varo write sends only what is given, in the order\n"
           "dout, aout-a, aout-b.\n"
           "\n"
           "A progress line (\"capture 3/10: 2048/4101 bytes\") is shown only when standard error\n"
           "is a terminal. Ctrl-C, SIGTERM or a hang-up (SIGHUP) end the program at once; the\n"
           "files already written stay, a log keeps every row written, and a capture cut short\n"
           "leaves no file.\n"
           "\n"
           "Exit status:\n"
           "  0    every reply complete\n"
           "  1    at least one reply short, missing or too long (its record says so in its\n"
           "       reply line)\n"
           "  2    usage error\n"
           "  3    the port did not open\n"
           "  4    a file could not be read or written (a full disk ends a log: the rows\n"
           "       written stay)\n"
           "  130  interrupted\n"
           "\n"
           "Examples:\n"
           "  boardctl tarnel capture --port /dev/ttyUSB0 --timebase 75ms --out rec.csv\n"
           "  boardctl borvis capture --count 0 --every 60 --out 'borvis-{time}.csv'\n"
           "  boardctl tarnel capture --count 0 --every 10 --measure --out log.csv\n"
           "  boardctl varo read --count 0 --every 1\n"
           "  boardctl varo write --dout 0b00000101 --aout-a 128\n"
           "  boardctl measure rec.csv\n";
}

} // namespace boardctl
