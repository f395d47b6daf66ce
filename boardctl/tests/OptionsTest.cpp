// The command line as a table: every option with the values it takes, both timebase forms,
// the defaults of each command, and every bad value with the line that names it.
#include "board/CaptureOptions.h"
#include "boardctl/Options.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

using namespace boardctl;
using Args = std::vector<std::string>;

// A command as the cases name it: its action and, for a capture, its board.
struct Expected {
    // Not explicit on purpose of use: a table row can write a bare Action such as Action::VaroRead
    // where an Expected is wanted, and the board then stays empty. Making it explicit would stop
    // those rows from compiling.
    Expected(Action action_, std::string_view board_ = {}) : action(action_), board(board_) {}
    Action action;
    // A view that owns nothing. The boards given in this file are string literals, which live as
    // long as the program, so copies of an Expected stay valid; a view of a temporary string would
    // not.
    std::string_view board;
};
const Expected kTarnel{Action::ScopeCapture, "tarnel"};
const Expected kBorvis{Action::ScopeCapture, "borvis"};

// What parsing gives for the command alone, before any option.
Command defaultsOf(const Expected &expected)
{
    // Starts from the values Command gives itself, so a default that doesn't depend on the board
    // or the command needs no line here.
    Command command;
    command.action = expected.action;
    // An empty board marks a command that isn't a capture; its scopeBoard and scope then stay as
    // Command leaves them.
    if (!expected.board.empty()) {
        // The result is dereferenced on the next line, so the name must be one the registry knows.
        command.scopeBoard = registry::findScopeBoard(expected.board);
        // The settings come from the board found above, so the two captures may start from
        // different values, and a row lists just what its options change from them.
        command.scope = board::defaultSettings(*command.scopeBoard);
    }
    // Reading has its own interval when --every is absent. The plain "varo read" row relies on
    // this 0.5, while the row with --every 1.5 overwrites it.
    if (expected.action == Action::VaroRead)
        command.run.everySeconds = 0.5;
    return command;
}

// One accepted command line. The expected Command is built from the defaults of the action and
// then altered by change, so a row fails both when an option doesn't reach its field and when it
// disturbs another field that the comparison of Commands covers.
struct GoodCase {
    Args args;
    Expected action;
    // Must hold a callable, since the loop calls it for every row and an empty std::function
    // throws std::bad_function_call. Rows with nothing to change pass the no-op lambda.
    std::function<void(Command &)> change;   // what the options change in the defaults
};

// Compares whole Commands rather than single fields. Each row is parsed by parseCommandLine and
// set against a Command built without the parser, by defaultsOf and the row's change.
TEST(OptionsTest, ParsesEveryOptionIntoTheCommand)
{
    // For rows whose options leave the defaults as they are. "--timebase 25us/Teil" is one of
    // them: it passes only because that timebase is already the default of tarnel.
    const auto same = [](Command &) {};
    // A timebase is stored as its zero-based place in the board's own list, the one the refusal
    // messages below print. For tarnel, 25us is 0, 100us is 2 and 75ms is 11; for borvis, whose
    // list starts at 50us, 5ms is 6 and 50ms is 9. The same time can thus have different numbers
    // on the two boards, and inserting a timebase shifts the numbers after it.
    const GoodCase cases[] = {
        {{"tarnel", "capture"}, kTarnel, same},
        {{"borvis", "capture"}, kBorvis, same},
        {{"varo", "read"}, Action::VaroRead, same},
        {{"tarnel", "capture", "--timebase", "75ms/T."}, kTarnel,
         [](Command &c) { c.scope.timebase = 11; }},
        {{"tarnel", "capture", "--timebase", "75ms"}, kTarnel,
         [](Command &c) { c.scope.timebase = 11; }},
        {{"tarnel", "capture", "--timebase=100us"}, kTarnel,
         [](Command &c) { c.scope.timebase = 2; }},
        {{"tarnel", "capture", "--timebase", "25us/Teil"}, kTarnel, same},
        {{"borvis", "capture", "--timebase", "50ms/Teil"}, kBorvis,
         [](Command &c) { c.scope.timebase = 9; }},
        {{"borvis", "capture", "--timebase", "5ms"}, kBorvis,
         [](Command &c) { c.scope.timebase = 6; }},
        {{"tarnel", "capture", "--source", "ext", "--edge", "falling", "--channels", "1"},
         kTarnel,
         [](Command &c) {
             c.scope.source = board::TriggerSource::Ext;
             c.scope.edge = board::Edge::Falling;
             c.scope.channels = 1;
         }},
        {{"borvis", "capture", "--source", "b", "--edge", "rising", "--level", "255"},
         kBorvis,
         [](Command &c) {
             // The arguments also give --edge rising, yet no edge is set here: the row passes only
             // if rising is the default edge of borvis. The next row does the same with --source
             // a.
             c.scope.source = board::TriggerSource::B;
             // The upper end of the accepted range; the next row takes the lower end, 0, and the
             // refusals below try 300 and -1.
             c.scope.level = 255;
         }},
        {{"borvis", "capture", "--level", "0", "--source", "a"}, kBorvis,
         [](Command &c) { c.scope.level = 0; }},
        {{"tarnel", "capture", "--port", "COM2", "--count", "0", "--every", "60", "--out",
          "t-{time}.csv", "--timeout", "500"},
         kTarnel,
         [](Command &c) {
             c.run.port = "COM2";
             // Zero is a real value, not "unset": it means going on until interrupted. Since that
             // makes more than one record, the row needs a {time} or {n} in --out to be accepted.
             c.run.count = 0;
             c.run.everySeconds = 60;
             c.run.out = "t-{time}.csv";
             c.run.timeoutMs = 500;
         }},
        {{"tarnel", "capture", "--count", "3", "--out", "r{n}.csv"}, kTarnel,
         [](Command &c) {
             c.run.count = 3;
             // With {n} in the name, three records are accepted. The same --count 3 without --out
             // is among the refused rows below.
             c.run.out = "r{n}.csv";
         }},
        {{"borvis", "capture", "--count", "10", "--every", "0.25", "--measure"}, kBorvis,
         [](Command &c) {
             c.run.count = 10;
             c.run.everySeconds = 0.25;
             // Ten captures without any --out pass here because of --measure; without it, a count
             // above one calls for a file pattern.
             c.run.measure = true;
         }},
        {{"tarnel", "capture", "--measure", "--count", "0", "--out", "log.csv"}, kTarnel,
         [](Command &c) {
             c.run.measure = true;
             c.run.count = 0;
             // With --measure a fixed name is accepted even for an endless run. Compare the
             // refused borvis row with --count 0 and --out same.csv, which lacks --measure.
             c.run.out = "log.csv";
         }},
        {{"varo", "read", "--port", "/dev/ttyUSB0", "--count", "5", "--every", "1.5", "--out",
          "io.csv", "--timeout", "300", "--dout", "0x81"},
         Action::VaroRead,
         [](Command &c) {
             c.run.port = "/dev/ttyUSB0";
             c.run.count = 5;
             c.run.everySeconds = 1.5;
             c.run.out = "io.csv";
             c.run.timeoutMs = 300;
             // Hexadecimal form of a byte, 129 in decimal. The next row gives the binary form,
             // where 0b00000101 is 5.
             c.varo.dout = 0x81;
         }},
        {{"varo", "write", "--dout", "0b00000101"}, Action::VaroWrite,
         [](Command &c) { c.varo.dout = 5; }},
        {{"varo", "write", "--aout-a", "255", "--aout-b", "0", "--dout", "7"}, Action::VaroWrite,
         [](Command &c) {
             // The order here is that of the members, dout first and then the two analogue values,
             // not that of the arguments, which give --dout last. Reordering the members would
             // silently change what this row expects.
             c.varo = {7, 255, 0};
         }},
        {{"measure", "a.csv", "b.csv"}, Action::Measure,
         [](Command &c) { c.files = {"a.csv", "b.csv"}; }},
        {{"ports"}, Action::Ports, same},
        {{"ports", "--json"}, Action::Ports, [](Command &c) { c.json = true; }},
        {{"spectrum", "rec.csv"}, Action::Spectrum, [](Command &c) { c.files = {"rec.csv"}; }},
        {{"spectrum", "--window", "blackman-harris", "rec.csv", "--out=s.csv"}, Action::Spectrum,
         [](Command &c) {
             // The file stands between two options here and before the option in the next row;
             // both orders must give the same list of files.
             c.files = {"rec.csv"};
             c.window = measure::WindowFunction::BlackmanHarris;
             c.run.out = "s.csv";
         }},
        {{"spectrum", "rec.csv", "--window", "rect"}, Action::Spectrum,
         [](Command &c) {
             c.files = {"rec.csv"};
             c.window = measure::WindowFunction::Rect;
         }},
    };
    for (const GoodCase &c : cases) {
        // A fresh Command for every row, so no change carries over from one row to the next.
        Command expected = defaultsOf(c.action);
        c.change(expected);
        const auto parsed = parseCommandLine(c.args);
        const auto *command = std::get_if<Command>(&parsed);
        // Must be an ASSERT, because the pointer is dereferenced below. The streamed text is
        // evaluated only on failure, which is when parsed holds a UsageError; evaluated on
        // success, std::get would throw std::bad_variant_access. A failure here ends the whole
        // test, so later rows aren't tried.
        ASSERT_NE(command, nullptr) << testing::PrintToString(c.args) << ": "
                                    << std::get<UsageError>(parsed).message;
        // An EXPECT lets the remaining rows run, and the printed arguments tell which row
        // differed.
        EXPECT_TRUE(*command == expected) << testing::PrintToString(c.args);
    }
}

// Help and version are results of a successful parse, a Command with its own action, not a
// UsageError.
TEST(OptionsTest, HelpAndVersionAnywhere)
{
    // Asking for help also suspends the checks for missing arguments: "measure --help" names no
    // FILE and still parses, although "measure" alone is refused.
    const std::pair<Args, Action> cases[] = {
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"tarnel", "capture", "--help"}, Action::Help},
        {{"varo", "write", "--dout", "1", "--help"}, Action::Help},
        {{"measure", "--help"}, Action::Help},
        // Help wins over a bad value that comes after it.
        {{"borvis", "capture", "--help", "--level", "300"}, Action::Help},
    };
    for (const auto &[args, action] : cases) {
        const auto parsed = parseCommandLine(args);
        // Guards the std::get below, which would throw if the variant held a UsageError.
        ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << testing::PrintToString(args);
        EXPECT_EQ(std::get<Command>(parsed).action, action) << testing::PrintToString(args);
    }
    // Without an argument, helpText gives the help of the whole program; the last test asks for
    // the help of single commands.
    EXPECT_NE(helpText().find("Usage: boardctl [-q] tarnel capture"), std::string::npos);
    EXPECT_NE(helpText().find("Exit status:"), std::string::npos);
    // Just the start is fixed, so a new version number doesn't break the test.
    EXPECT_TRUE(versionText().starts_with("boardctl "));
}

// One refused command line, with the two parts of its UsageError checked in different ways: the
// message must match exactly, the usage must merely contain the given text.
struct BadCase {
    Args args;
    const char *message;   // the whole first line, without "boardctl: "
    const char *usageOf;   // what the short usage that follows must name
};

// The exact wording is under test, so a change to a message, or to the list of timebases or
// commands it prints, has to be repeated in this table.
TEST(OptionsTest, RefusesEveryBadValueWithALineNamingIt)
{
    // A value has to be valid as a whole: '12a' isn't read as 12, and '1e3' is refused although it
    // could be read as 1000. The unit after the slash counts too: tarnel takes "75ms/T." above but
    // refuses "75ms/Teil", while its 25us does go by "25us/Teil". Negative numbers such as -1 are
    // still taken as the option's value and refused for their range, not as something that looks
    // like an option.
    const BadCase cases[] = {
        {{}, "no command given", "boardctl measure [-q] FILE..."},
        {{"scope"}, "unknown command 'scope' (tarnel, borvis, varo, measure, spectrum or ports)", "boardctl varo read"},
        {{"tarnel"}, "tarnel: expected 'capture' after it", "boardctl tarnel capture"},
        {{"varo", "poll"}, "varo: expected 'read' or 'write' after it", "boardctl varo write"},
        {{"borvis", "capture", "--level", "300"}, "--level: '300' is not a level from 0 to 255",
         "boardctl borvis capture"},
        {{"borvis", "capture", "--level", "-1"}, "--level: '-1' is not a level from 0 to 255",
         "boardctl borvis capture"},
        {{"borvis", "capture", "--level", "12a"}, "--level: '12a' is not a level from 0 to 255",
         "boardctl borvis capture"},
        {{"tarnel", "capture", "--timebase", "3ms"},
         "--timebase: '3ms' is not a timebase of tarnel (25us, 50us, 100us, 200us, 500us, 1ms, 2ms, "
         "5ms, 10ms, 20ms, 40ms, 75ms)",
         "boardctl tarnel capture"},
        {{"borvis", "capture", "--timebase", "75ms"},
         "--timebase: '75ms' is not a timebase of borvis (50us, 100us, 200us, 500us, 1ms, 2ms, 5ms, "
         "10ms, 20ms, 50ms)",
         "boardctl borvis capture"},
        {{"tarnel", "capture", "--timebase", "75ms/Teil"},
         "--timebase: '75ms/Teil' is not a timebase of tarnel (25us, 50us, 100us, 200us, 500us, 1ms, "
         "2ms, 5ms, 10ms, 20ms, 40ms, 75ms)",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--count", "-1"}, "--count: '-1' is not a whole number 0 or more",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--count", "two"}, "--count: 'two' is not a whole number 0 or more",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--every", "-5"},
         "--every: '-5' is not a number of seconds 0 or more (such as 60 or 0.5)", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--every", "1e3"},
         "--every: '1e3' is not a number of seconds 0 or more (such as 60 or 0.5)", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--source", "c"}, "--source: 'c' is not a, b or ext", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--edge", "up"}, "--edge: 'up' is not rising or falling",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--channels", "3"}, "--channels: '3' is not 1 or 2", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--timeout", "0"},
         "--timeout: '0' is not a time-out in milliseconds from 1 to 3600000", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--port", ""}, "--port: the port is empty; give COM1, COM2 or a device path",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--out", ""}, "--out: the file name is empty", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--speed", "9"}, "unknown option '--speed' for 'tarnel capture'",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--level", "9"}, "unknown option '--level' for 'tarnel capture'",
         "boardctl tarnel capture"},
        {{"borvis", "capture", "--channels", "1"}, "unknown option '--channels' for 'borvis capture'",
         "boardctl borvis capture"},
        {{"varo", "write", "--count", "2"}, "unknown option '--count' for 'varo write'", "boardctl varo write"},
        {{"varo", "read", "--aout-a", "2"}, "unknown option '--aout-a' for 'varo read'", "boardctl varo read"},
        {{"tarnel", "capture", "now"}, "unexpected argument 'now' for 'tarnel capture'",
         "boardctl tarnel capture"},
        {{"tarnel", "capture", "--timebase"}, "--timebase needs a value", "boardctl tarnel capture"},
        {{"tarnel", "capture", "--measure=yes"}, "--measure takes no value", "boardctl tarnel capture"},
        {{"varo", "write", "--dout", "256"},
         "--dout: '256' is not a byte (0 to 255, 0x00 to 0xFF or 0b00000000 to 0b11111111)",
         "boardctl varo write"},
        {{"varo", "write", "--dout", "0x100"},
         "--dout: '0x100' is not a byte (0 to 255, 0x00 to 0xFF or 0b00000000 to 0b11111111)",
         "boardctl varo write"},
        {{"varo", "write", "--aout-b", "-1"}, "--aout-b: '-1' is not a value from 0 to 255", "boardctl varo write"},
        {{"varo", "write"}, "varo write: nothing to send; give --dout, --aout-a or --aout-b",
         "boardctl varo write"},
        {{"measure"}, "measure: no FILE given", "boardctl measure [-q] FILE..."},
        {{"ports", "--port", "COM1"}, "unknown option '--port' for 'ports'", "boardctl ports [--json]"},
        {{"ports", "usb"}, "unexpected argument 'usb' for 'ports'", "boardctl ports [--json]"},
        {{"ports", "--json=yes"}, "--json takes no value", "boardctl ports [--json]"},
        {{"varo", "read", "--json"}, "unknown option '--json' for 'varo read'", "boardctl varo read"},
        {{"spectrum"}, "spectrum: no FILE given", "boardctl spectrum FILE"},
        {{"spectrum", "a.csv", "b.csv"}, "spectrum: one FILE at a time", "boardctl spectrum FILE"},
        {{"spectrum", "a.csv", "--window", "hanning"},
         "--window: 'hanning' is not hann, rect, hamming or blackman-harris", "boardctl spectrum FILE"},
        {{"measure", "a.csv", "--window", "hann"}, "unknown option '--window' for 'measure'",
         "boardctl measure [-q] FILE..."},
        {{"tarnel", "capture", "--count", "3"},
         "--count 3 makes more than one record: give --out with {n} or {time} in it", "boardctl tarnel capture"},
        {{"borvis", "capture", "--count", "0", "--out", "same.csv"},
         "--count 0 (until interrupted) makes more than one record: give --out with {n} or {time} in it",
         "boardctl borvis capture"},
    };
    for (const BadCase &c : cases) {
        const auto parsed = parseCommandLine(c.args);
        const auto *error = std::get_if<UsageError>(&parsed);
        // Stops before the null pointer is used when a line that should be refused was accepted.
        ASSERT_NE(error, nullptr) << testing::PrintToString(c.args);
        EXPECT_EQ(error->message, c.message) << testing::PrintToString(c.args);
        // The message is a single line; the usage travels in its own field.
        EXPECT_EQ(error->message.find('\n'), std::string::npos);
        // A search, not a comparison, since the usage may hold more than the text named in the
        // row.
        EXPECT_NE(error->usage.find(c.usageOf), std::string::npos) << testing::PrintToString(c.args);
    }
}

// One row of either kind, accepted or refused, so that both outcomes of a form can stand side by
// side in one table.
struct FormCase {
    Args args;
    // The alternative held decides what the loop expects: a function means the line parses and
    // gives the changed defaults, a text means it is refused with that message.
    std::variant<std::function<void(Command &)>, const char *> outcome;   // the change, or the message
};

// The forms every command takes or refuses, run through the real parser: --opt=value, "--"
// before arguments that start with '-', "-" for standard input and output, values that
// look like options, the options each command has and has not.
TEST(OptionsTest, EachCommandTakesAndRefusesTheFormsOfItsOptions)
{
    // Some rules that the rows settle: when an option is repeated the last one wins, so --level 10
    // followed by --level=20 gives 20; "--out -" equals the default, so those rows change nothing
    // in out; after "measure", words such as varo and tarnel are plain file names; and a lone "-"
    // is a file argument, while "--" can't serve as an option's value.
    const FormCase cases[] = {
        {{"tarnel", "capture", "--timebase=75ms", "--out=-"}, [](Command &c) { c.scope.timebase = 11; }},
        {{"tarnel", "capture", "--out", "-"}, [](Command &) {}},
        {{"borvis", "capture", "--level", "10", "--level=20"}, [](Command &c) { c.scope.level = 20; }},
        {{"tarnel", "capture", "--count", "0", "--duration", "3600", "--measure"},
         [](Command &c) {
             c.run.count = 0;
             c.run.durationSeconds = 3600;
             c.run.measure = true;
         }},
        {{"varo", "read", "--count", "0", "--duration", "0.5", "--out", "io.csv", "-q"},
         [](Command &c) {
             c.run.count = 0;
             c.run.durationSeconds = 0.5;
             // A fixed name with an endless count is accepted for reading, unlike for a capture
             // without --measure: the help describes this output as appended, so no pattern is
             // needed.
             c.run.out = "io.csv";
             c.quiet = true;
         }},
        {{"varo", "write", "--quiet", "--dout", "1"},
         [](Command &c) {
             c.quiet = true;
             c.varo.dout = 1;
         }},
        {{"measure", "-"}, [](Command &c) { c.files = {"-"}; }},
        {{"measure", "--", "-odd.csv", "b.csv"}, [](Command &c) { c.files = {"-odd.csv", "b.csv"}; }},
        {{"measure", "varo", "tarnel"}, [](Command &c) { c.files = {"varo", "tarnel"}; }},
        {{"tarnel", "capture", "--port", "--out", "x"},
         "--port: expected a value, not '--out', which looks like an option"},
        {{"tarnel", "capture", "--port=-q"}, "--port: expected a value, not '-q', which looks like an option"},
        {{"varo", "read", "--dout", "--count", "2"},
         "--dout: expected a value, not '--count', which looks like an option"},
        {{"tarnel", "capture", "--out", "--"}, "--out: expected a value, not '--', which looks like an option"},
        {{"tarnel", "capture", "--", "now"}, "unexpected argument 'now' for 'tarnel capture'"},
        {{"tarnel", "capture", "--duration", "-1"},
         "--duration: '-1' is not a number of seconds 0 or more (such as 60 or 0.5)"},
        {{"varo", "write", "--duration", "5", "--dout", "1"}, "unknown option '--duration' for 'varo write'"},
        {{"varo", "write", "--out", "x", "--dout", "1"}, "unknown option '--out' for 'varo write'"},
        {{"-q", "tarnel", "capture", "--count", "2", "--out", "r{n}.csv"},
         [](Command &c) {
             // The quiet option may also come before the command. It is the one option these rows
             // accept there: "-q -x tarnel" and "-q --port COM2 varo" are refused, with the second
             // word reported as an unknown command.
             c.quiet = true;
             c.run.count = 2;
             c.run.out = "r{n}.csv";
         }},
        {{"--quiet", "varo", "read", "-q"}, [](Command &c) { c.quiet = true; }},
        {{"-q", "measure", "a.csv"},
         [](Command &c) {
             c.quiet = true;
             c.files = {"a.csv"};
         }},
        {{"measure", "-q", "a.csv"},
         [](Command &c) {
             c.quiet = true;
             c.files = {"a.csv"};
         }},
        {{"-q"}, "no command given"},
        {{"--quiet=yes", "tarnel", "capture"}, "--quiet takes no value"},
        {{"-q", "-x", "tarnel", "capture"}, "unknown command '-x' (tarnel, borvis, varo, measure, spectrum or ports)"},
        {{"-q", "--port", "COM2", "varo", "read"}, "unknown command '--port' (tarnel, borvis, varo, measure, spectrum or ports)"},
        {{"tarnel", "capture", "--quiet=yes"}, "--quiet takes no value"},
        {{"borvis", "capture", "--measure=true"}, "--measure takes no value"},
        {{"tarnel", "capture", "-V"}, "unknown option '-V' for 'tarnel capture'"},
        {{"-x", "tarnel", "capture"}, "unknown command '-x' (tarnel, borvis, varo, measure, spectrum or ports)"},
        {{"tarnel", "measure"}, "tarnel: expected 'capture' after it"},
        {{"tarnel", "capture", "--timeout"}, "--timeout needs a value"},
    };
    for (const FormCase &c : cases) {
        // Adds the arguments to every failure reported in this pass, so the checks below needn't
        // print them.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto parsed = parseCommandLine(c.args);
        // A refused row. Its message alone is compared; the usage that goes with it is the matter
        // of the previous test.
        if (const auto *message = std::get_if<const char *>(&c.outcome)) {
            const auto *error = std::get_if<UsageError>(&parsed);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->message, *message);
            // A refused line has no Command to compare, and std::get for the function below would
            // throw for this row.
            continue;
        }
        const auto *command = std::get_if<Command>(&parsed);
        ASSERT_NE(command, nullptr) << std::get<UsageError>(parsed).message;
        // Position of the command's first word: 0 for "varo read -q", 1 for "--quiet varo read".
        // It steps over a single leading option, so an accepted row with two of them would need
        // more than this.
        const std::size_t word = c.args[0].starts_with("-") ? 1 : 0;
        // Works out the expected action from the words of the row. The second word is looked at
        // only after the other commands are ruled out, so "measure varo tarnel" is settled by its
        // first word. Whatever matches nothing falls through to VaroWrite: an accepted row for
        // another command, such as ports, needs its own branch here first.
        const Expected action = c.args[word] == "tarnel"    ? kTarnel
                                : c.args[word] == "borvis"  ? kBorvis
                                : c.args[word] == "measure" ? Expected(Action::Measure)
                                : c.args[word + 1] == "read" ? Expected(Action::VaroRead)
                                                             : Expected(Action::VaroWrite);
        Command expected = defaultsOf(action);
        // Can't throw: rows holding a message have already left through the continue.
        std::get<std::function<void(Command &)>>(c.outcome)(expected);
        EXPECT_TRUE(*command == expected);
    }
}

// Follows a help request through both steps: the parser notes in helpOf which command it was for,
// and helpText turns that into the text. Checking both shows whether a wrong text comes from the
// parse or from the help itself.
TEST(OptionsTest, EachCommandHasItsOwnHelpAndTheProgramItsVersion)
{
    const struct {
        Args args;
        // The command words joined by a space, or empty for the whole program. One word is enough
        // for "varo --help", whose help then starts with the usage of both read and write.
        const char *helpOf;
        const char *starts;
        // Texts that must occur somewhere in the help, in any order.
        std::vector<const char *> holds;
        // Texts that must not occur, mainly options, statuses and words of other commands. The
        // help for borvis, for example, mustn't mention 25us, which is a timebase of tarnel alone.
        // An empty list checks nothing.
        std::vector<const char *> lacks;
    } cases[] = {
        {{"--help"}, "", "Usage: boardctl [-q] tarnel capture [OPTION]...\n  or:  boardctl [-q] borvis capture", {"Exit status:"}, {}},
        {{"tarnel", "capture", "--help"}, "tarnel capture", "Usage: boardctl [-q] tarnel capture [OPTION]...\n",
         {"--channels 1|2", "--duration S", "-q, --quiet", "--out PATTERN", "one record file per capture",
          "Exit status:", "  3    the port did not open"},
         {"--level", "--dout", "spectrum FILE", "varo read", "borvis", "poll", "tarnel:"}},
        {{"borvis", "capture", "-h", "--level", "300"}, "borvis capture", "Usage: boardctl [-q] borvis capture",
         {"--level 0..255", "(50us/Teil, 50ms/Teil)", "default 50us"}, {"--channels", "tarnel", "25us", "poll"}},
        {{"varo", "write", "--dout", "1", "--help"}, "varo write", "Usage: boardctl [-q] varo write",
         {"--aout-a 0..255", "  1    the port closed before everything was sent"},
         {"--count", "--out", "  4    ", "poll", "varo read", "record"}},
        {{"varo", "read", "--help"}, "varo read", "Usage: boardctl [-q] varo read",
         {"--out PATH", "appended", "number of polls", "  1    at least one poll not answered whole"},
         {"record", "spectrum", "capture", "varo write"}},
        {{"measure", "--help"}, "measure", "Usage: boardctl [-q] measure FILE...\n", {"standard input", "-q, --quiet"},
         {"--port", "  1    ", "  3    ", "progress", "reply"}},
        {{"spectrum", "--help"}, "spectrum", "Usage: boardctl [-q] spectrum FILE",
         {"--out PATH", "the CSV file of the spectrum", "  1    a channel has too few samples"},
         {"one record file per capture", "{n}", "--measure", "  3    the port did not open", "progress", "reply",
          "spectrum:"}},
        {{"ports", "--help"}, "ports", "Usage: boardctl [-q] ports", {"--json", "  4    standard output could not be written"},
         {"  1    ", "  3    the port did not open", "  130  ", "progress", "reply", "record", "ports:"}},
        {{"varo", "--help"}, "varo", "Usage: boardctl [-q] varo read [OPTION]...\n  or:  boardctl [-q] varo write", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto parsed = parseCommandLine(c.args);
        ASSERT_TRUE(std::holds_alternative<Command>(parsed));
        // Refers into parsed, so it is valid just for this pass of the loop.
        const Command &command = std::get<Command>(parsed);
        EXPECT_EQ(command.action, Action::Help);
        EXPECT_EQ(command.helpOf, c.helpOf);
        // Uses the parsed value, not the row's, so this is the text that the command line itself
        // leads to.
        const std::string help = helpText(command.helpOf);
        // Prints the whole help on failure, since the difference may lie anywhere in its first
        // lines.
        EXPECT_TRUE(help.starts_with(c.starts)) << help;
        for (const char *text : c.holds)
            EXPECT_NE(help.find(text), std::string::npos) << text;
        for (const char *text : c.lacks)
            EXPECT_EQ(help.find(text), std::string::npos) << text;
    }
    // Args is spelled out because a range-for can't deduce a type from nested bare braces. The
    // short form counts as a version request when it stands alone; after "tarnel capture" it is an
    // unknown option, as a row of the previous test shows.
    for (const Args &args : {Args{"-V"}, Args{"--version"}}) {
        const auto parsed = parseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << args[0];
        EXPECT_EQ(std::get<Command>(parsed).action, Action::Version) << args[0];
    }
}

} // namespace
