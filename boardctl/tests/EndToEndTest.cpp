// boardctl as a child process against boardsim's boards in fast mode over pseudo-terminals,
// and against a silent pseudo-terminal: the request bytes, the record files against the
// board's own reply, the exit statuses, the interrupt and the files it leaves.
#include "files/testing/FileTesting.h"
#include "files/testing/TempFolder.h"
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "serial/testing/PtyPair.h"
#include "serial/testing/ScriptedBoard.h"
#include "simulator/Models.h"
#include "simulator/testing/ChildProcess.h"

#ifdef BOARDHOST_NETWORK_PORTS
#include "serial/SerialPort.h"
#include "serial/testing/Ser2net.h"
#endif

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// What a finished child process left behind. An empty `code` compares unequal to every number, so
// a check such as `code == 0` fails when the process gave no exit code.
struct Outcome {
    std::optional<int> code;
    std::string out;
    std::string err;
};

// Runs the program to its end. The child inherits the test's environment, so a SERIAL_COMn set
// before the call reaches it. `program` is replaced only where a copy in another folder has to
// run.
Outcome runBoardctl(const Args &args, const std::string &program = BOARDCTL_PATH)
{
    ChildProcess process(program, args);
    Outcome run;
    // Output is read to its end before the exit code is asked for: a child that prints more than
    // its channel holds could not finish while nobody reads.
    run.out = process.readAllOutput();
    run.code = process.exitCode();
    run.err = process.errorOutput();
    return run;
}

// Splits at line ends. A last line without one still counts: "a\nb" gives two lines, "a\n" gives
// one and an empty text none, so the size checks below count an unfinished row as well.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at each comma and knows no quoting. Empty fields are kept: "a,,b" gives three fields and
// "a," gives two, which is what lets the tests see a column that is present but empty.
std::vector<std::string> fieldsOf(const std::string &row)
{
    // One field is there from the start, so an empty row gives one empty field rather than none.
    std::vector<std::string> fields(1);
    for (const char c : row) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// boardsim MODEL --fast --verbose: its device, the latches it prints on stdout and the
// bytes it reports receiving ("rx 0xAA") on stderr.
class Boardsim {
public:
    explicit Boardsim(const std::string &model) : m_process(BOARDSIM_PATH, {model, "--fast", "--verbose"})
    {
        // The simulator's first line of output is its device. Waiting for that line here means
        // that a test can open the port as soon as the constructor is done; without a line the
        // name stays empty.
        device = m_process.readLine().value_or("");
    }

    // The bytes received so far, waiting until at least `count` have come.
    Bytes received(std::size_t count)
    {
        // Reads the whole log text anew each time and takes the two hex digits after every mark. A
        // mark whose digits are not both there yet is left for the next look: "rx 0xAA" is 7
        // characters and gives 0xAA, while "rx 0xA" is one short and gives nothing.
        const auto parse = [](const std::string &text) {
            Bytes bytes;
            const std::string mark = "rx 0x";
            for (std::size_t at = text.find(mark); at != std::string::npos && at + mark.size() + 2 <= text.size();
                 at = text.find(mark, at + 1))
                bytes.push_back(std::uint8_t(std::stoi(text.substr(at + mark.size(), 2), nullptr, 16)));
            return bytes;
        };
        // The log is never emptied, so the result holds the bytes since the simulator started,
        // over all runs of boardctl against it. It may hold more than `count` bytes; comparing the
        // full list also catches a surplus byte that has arrived.
        return parse(m_process.waitForError([&](const std::string &text) { return parse(text).size() >= count; }));
    }

    // Takes the next unread line, so successive calls must follow the order in which the board
    // printed its latches. The device line is already gone, read by the constructor.
    std::optional<std::string> printedLine() { return m_process.readLine(); }

    // What the tests pass to --port or put into a SERIAL_COMn variable.
    std::string device;

private:
    ChildProcess m_process;
};

// The reply a fresh simulated board gives to `request`, as a second board tells it.
Bytes freshReply(const std::string &model, const Bytes &request)
{
    std::ostringstream out;
    const std::unique_ptr<BoardModel> board = makeBoardModel(model, out);
    // Overwritten for every byte fed in, so the answer to the last byte is the one returned. That
    // is the reply, because a request is complete with its last byte.
    Bytes reply;
    for (const std::uint8_t byte : request)
        reply = board->receive(byte).bytes;
    return reply;
}

using BoardctlTest = TempFolderTest;

// One row of the table below: the options given to `capture`, the bytes they must put on the line,
// and what the record must then say of itself.
struct RequestCase {
    std::string model;
    Args settings;
    Bytes request;
    std::string timebase;   // the caption the record names
    int channels;
    bool toStandardOutput;
};

// Follows a capture through its whole path: options to request bytes, reply bytes to record,
// record to a file or standard output, and the record back to the reply.
TEST_F(BoardctlTest, SendsTheWindowsRequestAndWritesTheBoardsReply)
{
    // Timebases are given both as short forms ("75ms") and as captions ("1ms/T."), while the
    // record must hold the caption in either case. The rows without settings pin down the
    // defaults.
    const RequestCase cases[] = {
        {"tarnel", {}, {0xAA, 0x01}, "25us/Teil", 2, false},
        {"tarnel", {}, {0xAA, 0x01}, "25us/Teil", 2, true},
        {"tarnel", {"--channels", "1"}, {0xAA, 0x00}, "25us/Teil", 1, false},
        {"tarnel", {"--timebase", "75ms", "--source", "ext", "--edge", "falling"}, {0xAA, 0xBD}, "75ms/T.", 2, false},
        {"tarnel", {"--timebase", "1ms/T.", "--source", "b", "--channels", "1"}, {0xAA, 0x52}, "1ms/T.", 1, false},
        {"borvis", {}, {0xAA, 0x00, 0x7B, 0x00, 0x00}, "50us/Teil", 2, false},
        {"borvis", {"--source", "b", "--edge", "falling", "--timebase", "5ms"}, {0xAA, 0x13, 0x7B, 0x01, 0x10},
         "5ms/Teil", 2, true},
        {"borvis", {"--source", "ext", "--edge", "falling", "--timebase", "50ms/Teil", "--level", "255"},
         {0xAA, 0x1D, 0xFF, 0x08, 0x98}, "50ms/Teil", 2, false},
    };
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.model + " " + testing::PrintToString(c.settings));
        // A new simulator for each case, so that its answer is the first one it gives, as
        // freshReply's is.
        Boardsim board(c.model);
        Args args{c.model, "capture", "--port", board.device};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        // Without --out the record goes to standard output, which is the other place the cases
        // check.
        if (!c.toStandardOutput)
            args.insert(args.end(), {"--out", path("rec.csv")});
        const Outcome run = runBoardctl(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The whole list must match, so a wrong byte, a missing byte or an extra one ahead of the
        // request fails here.
        EXPECT_EQ(board.received(c.request.size()), c.request);

        const record::Record r = c.toStandardOutput ? registry::parseRecord(run.out)
                                                    : registry::loadRecord(path("rec.csv"));
        const Bytes reply = freshReply(c.model, c.request);
        EXPECT_EQ(r.timebase, c.timebase);
        EXPECT_EQ(r.channels, c.channels);
        // The fields are bytes received, bytes expected, and whether more followed. A complete
        // reply has the first two equal.
        EXPECT_EQ(r.reply, (record::Reply{int(reply.size()), int(reply.size()), false}));
        // Rebuilds the raw reply from the record: the single leading byte, then the samples of A,
        // then those of B. For one tarnel channel that is 1 + 2050 = 2051 bytes, for two 1 + 2 ×
        // 2050 = 4101. With one channel `b` has to add nothing, or the comparison fails.
        Bytes samples(r.a.begin(), r.a.end());
        samples.insert(samples.end(), r.b.begin(), r.b.end());
        // The leading byte is kept under a different field for each board: `threshold` for tarnel,
        // `head` for borvis.
        samples.insert(samples.begin(), std::uint8_t(c.model == "tarnel" ? r.threshold : r.head));
        EXPECT_EQ(samples, reply);
        if (!c.toStandardOutput) {
            // Nothing but the record may be in the folder, so a temporary file left by the writing
            // would show. Later cases write over the same name.
            EXPECT_EQ(entries(), std::vector<std::string>{"rec.csv"});
        }
    }
}

TEST_F(BoardctlTest, CountThreeWritesThreeNumberedFilesOnThePortThatCom1Names)
{
    Boardsim board("tarnel");
    ::setenv("SERIAL_COM1", board.device.c_str(), 1);
    // No --port is given, so the run succeeds only if the default port is looked up through
    // SERIAL_COM1. `{n}` becomes the capture number, six digits wide and counted from 1.
    const Outcome run = runBoardctl({"tarnel", "capture", "--count", "3", "--out", path("r{n}.csv")});
    ::unsetenv("SERIAL_COM1");
    ASSERT_EQ(run.code, 0) << run.err;
    // Three requests of two bytes, with nothing between or before them.
    EXPECT_EQ(board.received(6), (Bytes{0xAA, 0x01, 0xAA, 0x01, 0xAA, 0x01}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"r000001.csv", "r000002.csv", "r000003.csv"}));
    // Starts at the zero time point, so the first file passes. After that each capture time must
    // be no earlier than the one before, which relies on entries() giving the names in ascending
    // order.
    record::Timestamp previous{};
    for (const std::string &name : entries()) {
        const record::Record r = registry::loadRecord(path(name));
        EXPECT_EQ(r.reply.received, 4101) << name;
        EXPECT_GE(r.captured, previous) << name;
        previous = r.captured;
    }
}

// Checks that a measurement comes out the same way from a live capture, from saved files and in a
// log, with the header row as the common reference.
TEST_F(BoardctlTest, MeasureRowsFromCapturesAndFromFilesGiveTheBoardsFrequencies)
{
    Boardsim board("tarnel");
    const Outcome rows = runBoardctl({"tarnel", "capture", "--port", board.device, "--count", "2", "--measure"});
    ASSERT_EQ(rows.code, 0) << rows.err;
    std::vector<std::string> lines = linesOf(rows.out);
    // One header and one row for each of the two captures.
    ASSERT_EQ(lines.size(), 3u) << rows.out;
    EXPECT_EQ(lines[0], "time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz,"
                        "b_min,b_max,b_pp,b_mean,b_period_s,b_frequency_hz,"
                        "a_rms,a_duty_percent,a_rise_s,a_fall_s,a_fundamental_hz,"
                        "b_rms,b_duty_percent,b_rise_s,b_fall_s,b_fundamental_hz");
    // The simulated board: a sine of 125 samples on A, a square of 200 on B, at 1 us per
    // sample. The spectral peak lies within a tenth of a bin (1/2050 us) of each.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Field positions follow the header above: 6 and 12 are the frequencies of A and B, 17 and
        // 22 their fundamentals, and 19 is the duty cycle of B.
        const std::vector<std::string> fields = fieldsOf(lines[i]);
        ASSERT_EQ(fields.size(), 23u) << lines[i];
        // A period of 125 samples at 1 us is 125 us, hence 8000 Hz; 200 samples give 5000 Hz. The
        // period measurement may be off by a thousandth, 8 Hz and 5 Hz.
        EXPECT_NEAR(std::stod(fields[6]), 8000, 8) << lines[i];
        EXPECT_NEAR(std::stod(fields[12]), 5000, 5) << lines[i];
        // A bin is 1 / 2050 us, about 488 Hz, so a tenth of it is about 49 Hz.
        EXPECT_NEAR(std::stod(fields[17]), 8000, 49) << lines[i];
        EXPECT_NEAR(std::stod(fields[22]), 5000, 49) << lines[i];
        EXPECT_NEAR(std::stod(fields[19]), 50, 1) << "the square's duty cycle: " << lines[i];
    }

    const Outcome one = runBoardctl({"tarnel", "capture", "--port", board.device, "--channels", "1", "--out",
                                     path("one.csv")});
    ASSERT_EQ(one.code, 0) << one.err;
    const Outcome two = runBoardctl({"tarnel", "capture", "--port", board.device, "--out", path("two.csv")});
    ASSERT_EQ(two.code, 0) << two.err;
    const Outcome log = runBoardctl({"tarnel", "capture", "--port", board.device, "--measure", "--out",
                                     path("log.csv"), "--count", "2"});
    ASSERT_EQ(log.code, 0) << log.err;
    EXPECT_EQ(log.out, "");

    // A file of one channel beside one of two: channel B's fields stay empty for the first.
    // Rows of several files begin with their file.
    const Outcome fromFiles = runBoardctl({"measure", path("one.csv"), path("two.csv")});
    ASSERT_EQ(fromFiles.code, 0) << fromFiles.err;
    const std::vector<std::string> measured = linesOf(fromFiles.out);
    ASSERT_EQ(measured.size(), 3u) << fromFiles.out;
    EXPECT_EQ(measured[0], "file," + lines[0]);
    // The file column in front moves every position up by one: the frequency of A is now field 7
    // and that of B field 13, and a row has 24 fields.
    const std::vector<std::string> ofOne = fieldsOf(measured[1]);
    const std::vector<std::string> ofTwo = fieldsOf(measured[2]);
    ASSERT_EQ(ofOne.size(), 24u) << measured[1];
    ASSERT_EQ(ofTwo.size(), 24u) << measured[2];
    EXPECT_EQ(ofOne[0], path("one.csv"));
    EXPECT_EQ(ofTwo[0], path("two.csv"));
    // The time column is when the record was captured, not when it was measured.
    EXPECT_EQ(ofOne[1], record::formatTimestamp(registry::loadRecord(path("one.csv")).captured));
    EXPECT_NEAR(std::stod(ofOne[7]), 8000, 8) << measured[1];
    // The minimum, frequency, RMS value and fundamental of B. The joined text is empty only if all
    // four are.
    EXPECT_EQ(ofOne[8] + ofOne[13] + ofOne[19] + ofOne[23], "") << measured[1];
    EXPECT_NEAR(std::stod(ofTwo[13]), 5000, 5) << measured[2];
    // One file's rows are as a capture's.
    const Outcome fromOne = runBoardctl({"measure", path("two.csv")});
    ASSERT_EQ(linesOf(fromOne.out).size(), 2u) << fromOne.out;
    // With a single file there is no file column, so the header equals that of a capture.
    EXPECT_EQ(linesOf(fromOne.out)[0], lines[0]);

    // The log holds the rows of its two captures; being no record, it is refused by measure.
    std::ifstream logFile(path("log.csv"));
    std::vector<std::string> logged;
    for (std::string line; std::getline(logFile, line);)
        logged.push_back(line);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], lines[0]);
    const Outcome refused = runBoardctl({"measure", path("one.csv"), path("log.csv")});
    EXPECT_EQ(refused.code, 4);
    EXPECT_NE(refused.err.find(path("log.csv")), std::string::npos) << refused.err;
    // The first file is a good record, yet no row of it was printed: a bad file among several
    // leaves standard output empty.
    EXPECT_EQ(refused.out, "");
}

// The frequency of the largest level of each channel in `spectrum`'s rows (0 Hz aside).
std::vector<double> peakFrequencies(const std::vector<std::string> &rows)
{
    // Goes through the rows once and keeps the largest level so far for each channel, with its
    // frequency. The loop starts at index 2, past the header and the 0 Hz row. Of two equal levels
    // the lower row wins.
    std::vector<double> peaks, levels;
    for (std::size_t i = 2; i < rows.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(rows[i]);
        // Sets up both lists on the first row; on later rows of the same width these calls change
        // nothing, so the running maxima survive. The starting level of -1000 lies far below the
        // dBFS levels to be compared.
        peaks.resize(fields.size() - 1, 0);
        levels.resize(fields.size() - 1, -1000);
        // Column 0 is the frequency, so channel n stands in field n + 1. Empty fields are passed
        // over; a channel with nothing but empty fields keeps the peak 0.
        for (std::size_t channel = 0; channel + 1 < fields.size(); ++channel)
            if (!fields[channel + 1].empty() && std::stod(fields[channel + 1]) > levels[channel]) {
                levels[channel] = std::stod(fields[channel + 1]);
                peaks[channel] = std::stod(fields[0]);
            }
    }
    return peaks;
}

// One capture and what its spectrum must show. `hertz` has one entry for each captured channel, in
// column order, and its size is checked against the number of columns.
struct SpectrumCase {
    std::string model;
    Args settings;
    std::string header;
    std::vector<double> hertz;   // the board's signals
    double binHertz;             // 1 / (samples × seconds per sample)
};

// Goes from a simulated signal over a saved record to the peak in the rows, then checks where the
// rows go, what a bad record does, and how the program behaves when the spectrum module is not
// beside it.
TEST_F(BoardctlTest, SpectrumOfASavedCaptureFindsTheBoardsFrequencies)
{
    // Tarnel: A a sine of 125 samples, B a square of 200, at 1 us. Borvis at 50 us per
    // division (10/3 us per sample): A a sine of 2 kHz, B a triangle of 700 Hz.
    const SpectrumCase cases[] = {
        {"tarnel", {}, "frequency_hz,A_dbfs,B_dbfs", {8000, 5000}, 1e6 / 2050},
        {"tarnel", {"--channels", "1"}, "frequency_hz,A_dbfs", {8000}, 1e6 / 2050},
        {"tarnel", {"--timebase", "75ms"}, "frequency_hz,A_dbfs,B_dbfs", {1 / (125 * 3.125e-3), 1 / (200 * 3.125e-3)},
         1 / (2050 * 3.125e-3)},
        {"borvis", {}, "frequency_hz,A_dbfs,B_dbfs", {2000, 700}, 1 / (451 * 50e-6 / 15)},
    };
    for (const SpectrumCase &c : cases) {
        Boardsim board(c.model);
        Args capture{c.model, "capture", "--port", board.device, "--out", path("rec.csv")};
        capture.insert(capture.end(), c.settings.begin(), c.settings.end());
        ASSERT_EQ(runBoardctl(capture).code, 0) << c.model;
        // The window changes the shape of a peak but must not move it by more than one bin, so all
        // four share the same expected frequencies.
        for (const std::string window : {"hann", "rect", "hamming", "blackman-harris"}) {
            const Outcome run = runBoardctl({"spectrum", path("rec.csv"), "--window", window});
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> rows = linesOf(run.out);
            const int samples = registry::findScopeBoard(c.model)->samplesPerChannel;
            // The header, the 0 Hz row and samples / 2 more frequencies. For tarnel's 2050 samples
            // that is 1025 + 2 = 1027 rows; an odd count is rounded down by the integer division.
            ASSERT_EQ(rows.size(), std::size_t(samples / 2 + 2)) << c.model;
            EXPECT_EQ(rows[0], c.header);
            EXPECT_EQ(fieldsOf(rows[1])[0], "0");
            const std::vector<double> peaks = peakFrequencies(rows);
            ASSERT_EQ(peaks.size(), c.hertz.size()) << c.model << " " << window;
            // One bin either way is allowed, since a signal seldom falls on a bin. For borvis a
            // bin is 1 / (451 × 10/3 us), about 665 Hz: its 2 kHz signal lies near the third bin
            // and the 700 Hz one near the first.
            for (std::size_t channel = 0; channel < peaks.size(); ++channel)
                EXPECT_NEAR(peaks[channel], c.hertz[channel], c.binHertz) << c.model << " " << window << " " << channel;
        }
    }

    // Into a file, which appears whole; a bad record names itself and writes nothing.
    const Outcome toFile = runBoardctl({"spectrum", path("rec.csv"), "--out", path("spectrum.csv")});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    std::ifstream written(path("spectrum.csv"));
    std::string header;
    std::getline(written, header);
    EXPECT_EQ(header, "frequency_hz,A_dbfs,B_dbfs");
    std::ofstream(path("bad.csv")) << "not a record\n";
    const Outcome bad = runBoardctl({"spectrum", path("bad.csv"), "--out", path("bad-spectrum.csv")});
    EXPECT_EQ(bad.code, 4);
    EXPECT_NE(bad.err.find(path("bad.csv")), std::string::npos) << bad.err;
    // The bad record is found before the output is begun, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(path("bad-spectrum.csv")));

    // A boardctl whose folder has no spectrum module beside it says so and fails, rather
    // than giving an empty table.
    fs::create_directories(path("alone/bin"));
    // The copy runs from a folder that holds the program alone, so whatever it looks for beside
    // itself is absent.
    fs::copy_file(BOARDCTL_PATH, path("alone/bin/boardctl"));
    const Outcome alone = runBoardctl({"spectrum", path("rec.csv"), "--out", path("alone.csv")},
                                      path("alone/bin/boardctl"));
    EXPECT_EQ(alone.code, 4);
    EXPECT_NE(alone.err.find("spectra are not available"), std::string::npos) << alone.err;
    EXPECT_FALSE(fs::exists(path("alone.csv")));
    // Its measurement rows lack only the fundamentals, which a warning says; -q leaves the
    // warning out, as every other.
    const Outcome measured = runBoardctl({"measure", path("rec.csv")}, path("alone/bin/boardctl"));
    // Only part of each row is lost, so this is a warning and the exit status stays 0, unlike the
    // `spectrum` run above, which has nothing left to give.
    EXPECT_EQ(measured.code, 0) << measured.err;
    EXPECT_TRUE(measured.err.starts_with("boardctl: no fundamental_hz: spectra are not available: "))
        << measured.err;
    EXPECT_EQ(linesOf(measured.err).size(), 1u) << measured.err;
    // The same record measured by the complete program, as the reference for each field that does
    // not need the module.
    const Outcome whole = runBoardctl({"measure", path("rec.csv")});
    const std::vector<std::string> rows = linesOf(measured.out), wholeRows = linesOf(whole.out);
    ASSERT_EQ(rows.size(), 2u) << measured.out;
    ASSERT_EQ(wholeRows.size(), 2u) << whole.out;
    EXPECT_EQ(rows[0], wholeRows[0]);
    const std::vector<std::string> names = fieldsOf(rows[0]), fields = fieldsOf(rows[1]),
                                   wholeFields = fieldsOf(wholeRows[1]);
    ASSERT_EQ(names.size(), fields.size());
    ASSERT_EQ(names.size(), wholeFields.size());
    // Columns are matched by name: those ending in "fundamental_hz" must be empty, all others
    // identical in text.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (names[i].ends_with("fundamental_hz"))
            EXPECT_EQ(fields[i], "");
        else
            EXPECT_EQ(fields[i], wholeFields[i]);
    }
    // Guards the comparison itself: the complete program must have found a fundamental for A, else
    // an empty field would prove nothing about the missing module.
    EXPECT_NE(wholeFields[std::size_t(std::find(names.begin(), names.end(), "a_fundamental_hz") - names.begin())], "");
    const Outcome quiet = runBoardctl({"-q", "measure", path("rec.csv")}, path("alone/bin/boardctl"));
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    // Leaving out the warning must not change the rows.
    EXPECT_EQ(quiet.out, measured.out);
}

// Makes a bad record out of a good one by changing a single line, so that the message can be
// checked for the exact file, line and value.
TEST_F(BoardctlTest, MeasureNamesTheFileAndLineOfABadRecord)
{
    Boardsim board("borvis");
    ASSERT_EQ(runBoardctl({"borvis", "capture", "--port", board.device, "--out", path("good.csv")}).code, 0);
    std::string text = record::formatRecord(registry::loadRecord(path("good.csv")));
    // Line 12 holds sample 0, after ten header lines and the column row.
    const std::size_t row = text.find("\n0,0,") + 1;
    text.replace(row, text.find('\n', row) - row, "0,0,300,1");
    // Written in binary so that the line ends stay exactly as formatRecord made them.
    std::ofstream(path("bad.csv"), std::ios::binary) << text;

    const Outcome run = runBoardctl({"measure", path("good.csv"), path("bad.csv")});
    EXPECT_EQ(run.code, 4);
    // good.csv comes first on the command line, but its row is held back as well.
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_TRUE(lines[0].starts_with("boardctl: ")) << lines[0];
    EXPECT_NE(lines[0].find(path("bad.csv")), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0], "boardctl: " + path("bad.csv") + ": line 12: '300' is not a sample (0 to 255)");
}

// Three runs against one simulator. Since its byte log goes on growing, every comparison below
// starts with the bytes of the earlier runs, and a stray byte between runs would show.
TEST_F(BoardctlTest, VaroWriteSetsTheLatchesAndReadPollsAsThePanelDoes)
{
    Boardsim board("varo");
    const Outcome write = runBoardctl({"varo", "write", "--port", board.device, "--dout", "0b00000101", "--aout-a",
                                   "255", "--aout-b", "0"});
    ASSERT_EQ(write.code, 0) << write.err;
    // Two bytes for each output, in the order in which runVaroWrite sends them: digital, analog A,
    // analog B. 0b00000101 arrives as 0x05 and 255 as 0xFF.
    EXPECT_EQ(board.received(6), (Bytes{0x10, 0x05, 0x40, 0xFF, 0x41, 0x00}));
    EXPECT_EQ(board.printedLine(), "Dout 00000101");
    EXPECT_EQ(board.printedLine(), "AoutA 255 = 5.10 V");
    EXPECT_EQ(board.printedLine(), "AoutB 0 = 0.00 V");

    // A plain read leaves the outputs alone: no 16 goes out.
    const Bytes poll{0x38, 0x01, 0x39, 0x01, 0x3A, 0x01, 0x3B, 0x01, 0x20};
    // `--every 0` makes the polls follow each other without a pause, so the test does not wait for
    // the interval.
    const Outcome read = runBoardctl({"varo", "read", "--port", board.device, "--count", "2", "--every", "0"});
    ASSERT_EQ(read.code, 0) << read.err;
    // Begins with the six bytes of the write run, then one poll for each of the two counted.
    Bytes expected{0x10, 0x05, 0x40, 0xFF, 0x41, 0x00};
    expected.insert(expected.end(), poll.begin(), poll.end());
    expected.insert(expected.end(), poll.begin(), poll.end());
    EXPECT_EQ(board.received(expected.size()), expected);
    const std::vector<std::string> lines = linesOf(read.out);
    ASSERT_EQ(lines.size(), 3u) << read.out;
    EXPECT_EQ(lines[0], "time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(lines[i]);
        ASSERT_EQ(fields.size(), 10u) << lines[i];
        // Fields 1 to 4 are the words and 5 to 8 the volts of the same inputs, so each pair can be
        // checked against 5 mV per step: 1023 gives 5.115 V.
        for (int input = 0; input < 4; ++input) {
            const int word = std::stoi(fields[1 + input]);
            EXPECT_TRUE(word >= 0 && word <= 1023) << lines[i];
            EXPECT_DOUBLE_EQ(std::stod(fields[5 + input]), word * 0.005) << lines[i];
        }
        const int din = std::stoi(fields[9]);
        EXPECT_TRUE(din >= 0 && din <= 255) << lines[i];
    }

    // With --dout the poll writes the outputs first, as the panel's tick does.
    const Outcome readWriting = runBoardctl({"varo", "read", "--port", board.device, "--dout", "3", "--out",
                                         path("io.csv")});
    // No --count is given here, and the bytes below allow for one poll only.
    ASSERT_EQ(readWriting.code, 0) << readWriting.err;
    // The output bytes must come ahead of the poll; after it, the inputs would be read with the
    // old outputs still set.
    expected.insert(expected.end(), {0x10, 0x03});
    expected.insert(expected.end(), poll.begin(), poll.end());
    EXPECT_EQ(board.received(expected.size()), expected);
    // The simulator prints a line for a write; the earlier plain reads printed none, so this is
    // the next unread line.
    EXPECT_EQ(board.printedLine(), "Dout 00000011");
    std::ifstream io(path("io.csv"));
    std::string header;
    std::getline(io, header);
    // A log file has the same header as the rows on standard output.
    EXPECT_EQ(header, lines[0]);
}

// The time-out covers the whole reply. Two captures at 200 ms need well under a second, and each
// still writes its record and its warning.
TEST_F(BoardctlTest, SilentBoardCostsOneTimeOutPerCaptureAndGivesExitOne)
{
    // A bare pseudo-terminal: the port opens, but nothing ever answers.
    PtyPair silent;
    // Per-byte time-outs would take 2 x 4101 x 0.2 s, far beyond the wait for the exit.
    const Outcome run = runBoardctl({"tarnel", "capture", "--port", silent.slavePath(), "--timeout", "200", "--count",
                                 "2", "--out", path("r{n}.csv")});
    EXPECT_EQ(run.code, 1) << run.err;
    // Two bytes for each capture: the silence of the first leads to no repeated request.
    EXPECT_EQ(silent.readAtBoard(4, 1000), std::string("\xAA\x01\xAA\x01"));
    const std::string noReply = ": no reply from the board on " + silent.slavePath();
    EXPECT_EQ(linesOf(run.err), (std::vector<std::string>{"boardctl: capture 1" + noReply,
                                                          "boardctl: capture 2" + noReply}));
    // A capture without a reply is saved too, so the numbering of the files has no gap.
    ASSERT_EQ(entries(), (std::vector<std::string>{"r000001.csv", "r000002.csv"}));
    const record::Record r = registry::loadRecord(path("r000002.csv"));
    // The record tells how much was missing: 0 of 4101 bytes came, and each sample of A is marked
    // as having no data.
    EXPECT_EQ(r.reply, (record::Reply{0, 4101, false}));
    EXPECT_TRUE(std::all_of(r.a.begin(), r.a.end(), [](int v) { return v == record::kNoData; }));
}

// The devices in the JSON of `boardctl ports`.
std::vector<std::string> listedDevices(const std::string &json)
{
    // A plain text search, not a JSON parser. It relies on `device` being the first key of each
    // object and reads up to the next quotation mark, so it suits names that contain none. An
    // empty array gives an empty list.
    std::vector<std::string> devices;
    const std::string key = "{\"device\": \"";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        devices.push_back(json.substr(start, json.find('"', start) - start));
    }
    return devices;
}

TEST_F(BoardctlTest, PortThatDoesNotOpenGivesExitThreeWithDeviceReasonAndThePortsThereAre)
{
    ::setenv("SERIAL_COM2", path("COM2").c_str(), 1);
    // `port` is the text after --port and `device` the path it leads to. They differ only for
    // COM2, which the environment variable turns into a path that does not exist.
    const struct {
        Args args;
        std::string port;
        std::string device;
    } cases[] = {
        {{"tarnel", "capture", "--port", path("missing")}, path("missing"), path("missing")},
        {{"borvis", "capture", "--port", "COM2"}, "COM2", path("COM2")},
        {{"varo", "read", "--port", path("missing")}, path("missing"), path("missing")},
        {{"varo", "write", "--port", "COM2", "--dout", "1"}, "COM2", path("COM2")},
    };
    // Listed by the program itself, as the test cannot know which serial devices the machine has.
    const Outcome ports = runBoardctl({"ports", "--json"});
    ASSERT_EQ(ports.code, 0) << ports.err;
    const std::vector<std::string> devices = listedDevices(ports.out);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Outcome run = runBoardctl(c.args);
        EXPECT_EQ(run.code, 3);
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> lines = linesOf(run.err);
        // The port, the device, the reason, the ports there are and the advice on COMn, one line
        // each.
        ASSERT_EQ(lines.size(), 5u) << run.err;
        EXPECT_EQ(lines[0], "boardctl: port " + c.port + " did not open");
        EXPECT_EQ(lines[1], "Device: " + c.device);
        EXPECT_EQ(lines[2], "Reason: no such device (No such file or directory)");
        // The advice names exactly the ports that `boardctl ports` lists.
        std::string listing = "Serial devices on this machine: ";
        // Joins the names with a comma and a blank, without one in front of the first. With no
        // device at all the wording is a different one.
        for (std::size_t i = 0; i < devices.size(); ++i)
            listing += (i == 0 ? "" : ", ") + devices[i];
        if (devices.empty())
            listing = "This machine has no serial devices (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).";
        EXPECT_EQ(lines[3], listing);
        EXPECT_TRUE(lines[4].starts_with("COMn is the device named in the environment variable SERIAL_COMn"))
            << lines[4];
    }
    ::unsetenv("SERIAL_COM2");
    // Though the captures and the read were asked for, a port that does not open leaves no file.
    EXPECT_TRUE(entries().empty());
}

#ifdef BOARDHOST_NETWORK_PORTS
// A network port that one program already uses: the server turns boardctl away while it
// sends the line settings, and boardctl says so and ends with 3, leaving nothing behind.
TEST_F(BoardctlTest, NetworkPortInUseGivesExitThreeWithTheServersReason)
{
    PtyPair board;
    // The server shares out one pseudo-terminal; who holds its connection decides the test.
    const Ser2net server(board.slavePath(), Ser2net::Protocol::Rfc2217, 38400);
    std::ostringstream diagnostics;
    SerialPort first(diagnostics);
    PortConfig config;
    config.baud = 38400;
    // A result of 1 means opened. `first` holds the connection and must stay alive until the end,
    // or boardctl would find the port free.
    ASSERT_EQ(first.openDevice(server.portName(), config), 1) << diagnostics.str();

    const Outcome run = runBoardctl({"tarnel", "capture", "--port", server.portName(), "--out", path("r.csv")});
    EXPECT_EQ(run.code, 3) << run.err;
    const std::vector<std::string> lines = linesOf(run.err);
    // Two lines fewer than for a local port: the list of serial devices and the advice on COMn are
    // not given for a network port.
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0], "boardctl: port " + server.portName() + " did not open");
    EXPECT_EQ(lines[1], "Device: " + server.portName());
    EXPECT_TRUE(lines[2].starts_with("Reason: ")) << lines[2];
    EXPECT_NE(lines[2].find("connection closed by the server"), std::string::npos) << lines[2];
    EXPECT_TRUE(entries().empty());
    // Turning the second program away must not cost the first its connection.
    EXPECT_TRUE(first.isOpen());
}
#endif

TEST_F(BoardctlTest, PortsListsTheSimulatedBoardThatACom3Names)
{
    Boardsim board("varo");
    const std::string link = path("board");
    // The variable names a link rather than the device, and the list must still show COM3 beside
    // the device the link leads to.
    fs::create_symlink(board.device, link);
    ::setenv("SERIAL_COM3", link.c_str(), 1);
    const Outcome text = runBoardctl({"ports"});
    const Outcome json = runBoardctl({"ports", "--json"});
    ::unsetenv("SERIAL_COM3");

    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = linesOf(text.out);
    // The blank after the name keeps /dev/pts/1 from matching the line of /dev/pts/10.
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string &l) { return l.starts_with(board.device + " "); });
    ASSERT_NE(line, lines.end()) << text.out;
    std::istringstream columns(*line);
    std::vector<std::string> words;
    for (std::string word; columns >> word;)
        words.push_back(word);
    // A pseudo-terminal has no by-id name and no USB data, so every column after COM is "-". With
    // no blanks inside a field, splitting at white space gives the seven columns.
    EXPECT_EQ(words, (std::vector<std::string>{board.device, "COM3", "-", "-", "-", "-", "-"}));

    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_NE(json.out.find("{\"device\": \"" + board.device + "\", \"com\": [\"COM3\"], \"by_id\": null, "
                            "\"usb\": null}"),
              std::string::npos)
        << json.out;
    // Text into a pipe has no header row, so its lines and the JSON objects count the same ports.
    EXPECT_EQ(listedDevices(json.out).size(), lines.size());
}

// Runs once for each signal, with a fresh pseudo-terminal, and interrupts a wait that would
// otherwise last a minute.
TEST_F(BoardctlTest, InterruptInAReadWaitEndsWith130AndLeavesNoFile)
{
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        PtyPair silent;
        ChildProcess boardctl(BOARDCTL_PATH, {"tarnel", "capture", "--port", silent.slavePath(), "--timeout",
                                              "60000", "--out", path("rec.csv")});
        // The arrival of the request shows that the signal handlers are in place and the capture
        // has begun. A signal sent earlier could end the process by the default action, with no
        // 130.
        ASSERT_EQ(silent.readAtBoard(2, 20000), std::string("\xAA\x01"));
        boardctl.signal(sig);
        // Far less than the 60 s the read would wait.
        EXPECT_EQ(boardctl.exitCode(std::chrono::seconds(10)), 130) << boardctl.errorOutput();
        // The word about the interrupt is all that is said: no warning about the reply that never
        // came.
        EXPECT_EQ(boardctl.errorOutput(), "boardctl: interrupted\n");
        // The capture under way has no complete record, so not even an empty or temporary file may
        // stay.
        EXPECT_TRUE(entries().empty());
    }
}

// Interrupts two endless runs, one writing a file for each capture and one writing rows, and
// checks that what was begun was also finished.
TEST_F(BoardctlTest, InterruptOfALongRunKeepsEveryFileWhole)
{
    Boardsim board("tarnel");
    {
        ChildProcess records(BOARDCTL_PATH, {"tarnel", "capture", "--port", board.device, "--count", "0", "--out",
                                             path("r{n}.csv")});
        // Waits for four requests of two bytes. The fourth goes out only after the third reply is
        // in, so by then three records have been captured, the third perhaps still being written.
        board.received(2 * 4);
        records.signal(SIGINT);
        ASSERT_EQ(records.exitCode(), 130) << records.errorOutput();
    }
    const std::vector<std::string> files = entries();
    ASSERT_GE(files.size(), 3u);
    // The names must run from 1 without a gap, and every file must load. A temporary file would
    // break the sequence.
    for (std::size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "r%06zu.csv", i + 1);
        EXPECT_EQ(files[i], name);
        EXPECT_NO_THROW(registry::loadRecord(path(files[i]))) << files[i];
    }
    // Empties the folder, so that the next look at it shows the log alone.
    fs::remove_all(m_dir);
    fs::create_directory(m_dir);

    // A log of rows is completed under its name when the run is interrupted.
    const std::size_t before = board.received(0).size();
    ChildProcess log(BOARDCTL_PATH, {"tarnel", "capture", "--port", board.device, "--count", "0", "--measure",
                                     "--out", path("log.csv")});
    // Three more requests mean two finished captures, hence the header and at least two rows
    // below.
    board.received(before + 2 * 3);
    log.signal(SIGTERM);
    ASSERT_EQ(log.exitCode(), 130) << log.errorOutput();
    ASSERT_EQ(entries(), std::vector<std::string>{"log.csv"});
    std::ifstream in(path("log.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string &line : lines)
        EXPECT_EQ(fieldsOf(line).size(), 23u) << line;
}

TEST_F(BoardctlTest, AReplyTooLongIsNamedSoAndGivesExitOne)
{
    // One channel: 2051 bytes asked for, 2052 sent.
    PtyPair pty;
    // The script answers the two request bytes with 2052 bytes, one more than a capture of one
    // channel takes.
    ScriptedBoard board(pty, {{2, {{0, std::string(2052, '\x40')}}}});
    const Outcome run = runBoardctl({"tarnel", "capture", "--port", pty.slavePath(), "--channels", "1", "--out",
                                     path("rec.csv")});
    EXPECT_EQ(run.code, 1) << run.err;
    // The surplus byte is not counted as received: the numbers read 2051 of 2051, and only the
    // words after them tell that more came.
    EXPECT_EQ(run.err, "boardctl: capture 1: reply too long: 2051 of 2051 bytes, more followed\n");
    EXPECT_EQ(registry::loadRecord(path("rec.csv")).reply, (record::Reply{2051, 2051, true}));
    // The length is given because the second byte is zero, at which a plain literal would end.
    EXPECT_EQ(board.finish(), std::string("\xAA\x00", 2));
}

// The output is checked before the port is opened, so a run that could not save its result costs
// no capture. Each message names the path and the system's reason.
TEST_F(BoardctlTest, AnOutputThatCannotBeWrittenIsRefusedBeforeTheBoardIsAsked)
{
    // A folder, a plain file and a file of someone's notes, each standing where an output is asked
    // for in the cases below.
    fs::create_directory(path("folder"));
    std::ofstream(path("plain")) << "a file";
    std::ofstream(path("notes.csv")) << "my notes\n";
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"tarnel", "capture", "--out", path("missing/rec.csv")},
         "cannot write " + path("missing/rec.csv") + ": No such file or directory"},
        {{"tarnel", "capture", "--out", path("folder")}, "cannot write " + path("folder") + ": Is a directory"},
        {{"borvis", "capture", "--count", "2", "--out", path("plain/r{n}.csv")},
         "cannot write " + path("plain/r000001.csv") + ": Not a directory"},
        {{"tarnel", "capture", "--measure", "--out", path("notes.csv")},
         "cannot write " + path("notes.csv")
             + ": it holds something other than this log (its first line is not the header)"},
        {{"varo", "read", "--out", path("folder")}, "cannot write " + path("folder") + ": Is a directory"},
        {{"varo", "read", "--out", path("missing/io.csv")},
         "cannot write " + path("missing/io.csv") + ": No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        PtyPair board;
        Args args = c.args;
        // The port is a working one, so that the output is the only thing that can go wrong.
        args.insert(args.end(), {"--port", board.slavePath()});
        const Outcome run = runBoardctl(args);
        EXPECT_EQ(run.code, 4) << run.err;
        EXPECT_EQ(run.err, "boardctl: " + c.message + "\n");
        // Waits 100 ms for a byte that must not come.
        EXPECT_EQ(board.readAtBoard(1, 100), "") << "the board was asked";
    }
    // No record, log or temporary file was added by any of the refused runs.
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "notes.csv", "plain"}));
}

// Writing must go to what a name leads to. Putting a new file in place of the name would break a
// link, a fifo or a device.
TEST_F(BoardctlTest, OutWritesThroughALinkAndIntoAFifoOrADevice)
{
    Boardsim board("tarnel");
    const Args capture{"tarnel", "capture", "--port", board.device, "--out"};
    const auto captureTo = [&](const std::string &out) {
        Args args = capture;
        args.push_back(out);
        return runBoardctl(args);
    };

    std::ofstream(path("real.csv")) << "old";
    // The target is relative and is resolved from the folder of the link, not from the one the
    // test runs in.
    fs::create_symlink("real.csv", path("link.csv"));
    ASSERT_EQ(captureTo(path("link.csv")).code, 0);
    // The link has to remain a link, with the new record in the file behind it in place of "old".
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(registry::loadRecord(path("real.csv")).reply.received, 4101);

    makeFifo(path("fifo"));
    std::string fromFifo;
    // Opening a fifo waits for the other end, so the reader needs its own thread beside the run of
    // boardctl.
    std::thread reader([&] { fromFifo = contentOf(path("fifo")); });
    const Outcome toFifo = captureTo(path("fifo"));
    // Only after the join is `fromFifo` complete and free to be read by this thread.
    reader.join();
    ASSERT_EQ(toFifo.code, 0) << toFifo.err;
    EXPECT_EQ(registry::parseRecord(fromFifo).reply.received, 4101);
    EXPECT_TRUE(fs::is_fifo(path("fifo")));

    makeNullDevice(path("null"));
    ASSERT_EQ(captureTo(path("null")).code, 0);
    EXPECT_TRUE(fs::is_character_file(path("null"))) << "the device stays a device";

    // A log of rows through a link, continued by a second run.
    fs::create_symlink("rows.csv", path("log-link.csv"));
    // The first run finds a link to a file that does not exist yet and creates rows.csv through
    // it; the second finds the log with its header and adds a row only.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", board.device, "--measure", "--out", path("log-link.csv")})
                      .code,
                  0);
    const std::vector<std::string> rows = linesOf(contentOf(path("rows.csv")));
    ASSERT_EQ(rows.size(), 3u) << "one header, a row per run";
    EXPECT_TRUE(rows[0].starts_with("time,a_min"));
    // All the names are the ones made here or asked for, with no leftover from the writing.
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "link.csv", "log-link.csv", "null", "real.csv", "rows.csv"}));
}

// The lines of a log as a reader finds it: all whole but perhaps the last.
void expectWholeRows(const std::string &log, std::size_t fields, std::size_t atLeast)
{
    // Leaves out the last line if it has no line end, then asks for `atLeast` lines, the header
    // included, each with `fields` fields. A row cut short anywhere but at the end fails.
    std::vector<std::string> lines = linesOf(log);
    if (!log.empty() && log.back() != '\n')
        lines.pop_back();   // at most one partial last line
    ASSERT_GE(lines.size(), atLeast) << log;
    for (const std::string &line : lines)
        EXPECT_EQ(fieldsOf(line).size(), fields) << line;
}

// SIGKILL leaves the program no chance to tidy up, so the rows must already be in the file under
// its own name. SIGHUP is caught and ends the run in order. Both use the same simulator, one after
// the other.
TEST_F(BoardctlTest, ALogGrowsWhileItIsWrittenAndSurvivesAKillAndAHangUp)
{
    Boardsim board("varo");
    for (const int sig : {SIGKILL, SIGHUP}) {
        SCOPED_TRACE(sig);
        const std::string log = path(sig == SIGKILL ? "killed.csv" : "hung-up.csv");
        ChildProcess reading(BOARDCTL_PATH, {"varo", "read", "--port", board.device, "--count", "0", "--every",
                                             "0.02", "--out", log});
        // Rows are there while the run goes on, as `tail -f` shows them.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Four lines are the header and three rows.
        while (linesOf(contentOf(log)).size() < 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(linesOf(contentOf(log)).size(), 4u) << reading.errorOutput();
        reading.signal(sig);
        // Takes the raw wait status, since a process ended by SIGKILL has no exit code, only a
        // signal.
        const std::optional<int> status = reading.waitExit();
        ASSERT_TRUE(status);
        if (sig == SIGHUP) {
            // A hang-up counts as an interrupt, with the same status and message as SIGINT.
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 130) << *status;
            EXPECT_EQ(reading.errorOutput(), "boardctl: interrupted\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status)) << *status;
        }
        const std::string text = contentOf(log);
        EXPECT_TRUE(text.starts_with("time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din\n"));
        // The log is still at least as long as it was when the signal was sent.
        expectWholeRows(text, 10, 4);
    }
}

// Two programs adding to one log would mix their rows, so the second is turned away while the
// first keeps writing.
TEST_F(BoardctlTest, ASecondWriterOfALogIsRefusedWithExitFourAndLeavesTheLogWhole)
{
    Boardsim board("varo");
    const std::string log = path("same.csv");
    ChildProcess first(BOARDCTL_PATH, {"varo", "read", "--port", board.device, "--count", "0", "--every", "0.02",
                                       "--out", log});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Once the header and two rows are there, the first program is known to have the log open.
    while (linesOf(contentOf(log)).size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(linesOf(contentOf(log)).size(), 3u) << first.errorOutput();

    // The second run gets a port of its own, so that a clash over the port cannot be the reason
    // for its refusal.
    PtyPair other;
    const Outcome second = runBoardctl({"varo", "read", "--port", other.slavePath(), "--out", log});
    EXPECT_EQ(second.code, 4) << second.err;
    EXPECT_EQ(second.err, "boardctl: cannot write " + log + ": another program is writing it\n");
    EXPECT_EQ(other.readAtBoard(1, 100), "") << "the second writer's board was asked";

    // Ends the first run in order, so the checks below may expect a whole last line.
    first.signal(SIGHUP);
    ASSERT_TRUE(first.waitExit());
    const std::string text = contentOf(log);
    const std::vector<std::string> lines = linesOf(text);
    // Counts the lines equal to the first one: the refused program must not have added its header.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 1) << "one header";
    EXPECT_EQ(text.back(), '\n');
    expectWholeRows(text, 10, 3);
}

TEST_F(BoardctlTest, AFullDiskEndsALogWithExitFourAndKeepsEveryRowWritten)
{
    // A file system of two pages under the log.
    fs::create_directory(path("small"));
    // Mounting takes rights that an ordinary user may lack; the test is then skipped, not failed.
    if (::mount("tmpfs", path("small").c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno)
                     << " (the append writer's own test covers a full file system)";
    Boardsim board("tarnel");
    // The count of 0 sets no end, so only the full file system can stop the run.
    const Outcome run = runBoardctl({"tarnel", "capture", "--port", board.device, "--count", "0", "--measure",
                                     "--out", path("small/log.csv")});
    // Read before the unmount, after which the log is gone. The unmount itself comes before the
    // checks, so a failed assertion cannot leave the mount behind.
    const std::string text = contentOf(path("small/log.csv"));
    ::umount2(path("small").c_str(), MNT_DETACH);
    EXPECT_EQ(run.code, 4) << run.err;
    EXPECT_EQ(run.err, "boardctl: cannot write " + path("small/log.csv") + ": No space left on device\n");
    ASSERT_FALSE(text.empty());
    // The row that no longer fitted must not be there in part: the text ends with the line end of
    // the last whole row.
    EXPECT_EQ(text.back(), '\n') << "no row cut short";
    // At least the header and nine rows.
    expectWholeRows(text, 23, 10);
}

TEST_F(BoardctlTest, UsageErrorGivesExitTwoWithTheLineAndTheUsage)
{
    // No port is given or needed: the value is refused while the command line is parsed.
    const Outcome run = runBoardctl({"borvis", "capture", "--level", "300"});
    EXPECT_EQ(run.code, 2);
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    // The message names the option, the text as given and the range allowed; the usage after it is
    // that of this command only.
    EXPECT_EQ(lines[0], "boardctl: --level: '300' is not a level from 0 to 255");
    EXPECT_TRUE(lines[1].starts_with("usage: boardctl borvis capture")) << lines[1];
    EXPECT_EQ(run.out, "");

    const Outcome help = runBoardctl({"varo", "read", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: boardctl [-q] varo read [OPTION]...\n")) << help.out;
    // The short and the long option print the same text.
    EXPECT_EQ(runBoardctl({"-V"}).out, runBoardctl({"--version"}).out);
    EXPECT_TRUE(runBoardctl({"-V"}).out.starts_with("boardctl "));
}

// A shell pipeline, run by /bin/sh, with its own standard input.
Outcome runShell(const std::string &pipeline)
{
    // The exit code is that of the last command in the pipeline, while the error output comes from
    // all of them; a failure further left shows only there. The text goes to the shell as it is,
    // so the caller must quote what needs quoting.
    ChildProcess shell("/bin/sh", {"-c", pipeline});
    Outcome run;
    run.out = shell.readAllOutput();
    run.code = shell.exitCode();
    run.err = shell.errorOutput();
    return run;
}

TEST_F(BoardctlTest, ARecordGoesThroughAPipeWithDashForStandardOutputAndInput)
{
    Boardsim board("tarnel");
    const std::string boardctl = BOARDCTL_PATH;
    // The capture's `-` writes to the pipe and the `-` of measure reads from it, so the record
    // never touches a file.
    const Outcome piped = runShell(boardctl + " tarnel capture --port " + board.device + " --out - | " + boardctl
                                   + " measure -");
    ASSERT_EQ(piped.code, 0) << piped.err;
    const std::vector<std::string> rows = linesOf(piped.out);
    ASSERT_EQ(rows.size(), 2u) << piped.out;
    EXPECT_TRUE(rows[0].starts_with("time,a_min")) << rows[0];
    // Field 6 as before: a single input gives no file column.
    EXPECT_NEAR(std::stod(fieldsOf(rows[1])[6]), 8000, 8) << rows[1];

    // A file and standard input: each row names where it came from.
    ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", board.device, "--out", path("rec.csv")}).code, 0);
    const Outcome mixed = runShell("cat " + path("rec.csv") + " | " + boardctl + " measure " + path("rec.csv") + " -");
    ASSERT_EQ(mixed.code, 0) << mixed.err;
    const std::vector<std::string> mixedRows = linesOf(mixed.out);
    ASSERT_EQ(mixedRows.size(), 3u) << mixed.out;
    EXPECT_EQ(fieldsOf(mixedRows[1])[0], path("rec.csv"));
    EXPECT_EQ(fieldsOf(mixedRows[2])[0], "-");
    // Compares everything after the first column. The same record by name and through standard
    // input must give the same values.
    EXPECT_EQ(mixedRows[1].substr(mixedRows[1].find(',')), mixedRows[2].substr(mixedRows[2].find(',')));

    const Outcome spectrum = runShell("cat " + path("rec.csv") + " | " + boardctl + " spectrum -");
    ASSERT_EQ(spectrum.code, 0) << spectrum.err;
    EXPECT_EQ(spectrum.out, runBoardctl({"spectrum", path("rec.csv")}).out);

    const Outcome notARecord = runShell("echo hello | " + boardctl + " measure -");
    EXPECT_EQ(notARecord.code, 4);
    // The message says "standard input" where the command line had "-", and names the line as it
    // would for a file.
    EXPECT_EQ(notARecord.err, "boardctl: standard input: line 1: '# boardhost record' expected: not a record\n");
}

TEST_F(BoardctlTest, DurationEndsARunByTimeAndQuietLeavesOnlyErrors)
{
    Boardsim board("varo");
    const auto started = std::chrono::steady_clock::now();
    // A count of 0 leaves the duration as the only end of the run.
    const Outcome timed = runBoardctl({"varo", "read", "--port", board.device, "--count", "0", "--every", "0.1",
                                       "--duration", "0.5"});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(timed.code, 0) << timed.err;
    // Polls at 0, 0.1, ... 0.5 s: six, or fewer on a slow machine; never a seventh.
    const std::size_t polls = linesOf(timed.out).size() - 1;
    EXPECT_GE(polls, 2u) << timed.out;
    EXPECT_LE(polls, 6u) << timed.out;
    EXPECT_LT(took, std::chrono::seconds(20)) << "the run ended by itself";

    PtyPair silent;
    const Args silentCapture{"tarnel", "capture", "--port", silent.slavePath(), "--timeout", "100"};
    Args quiet = silentCapture;
    quiet.push_back("-q");
    const Outcome loud = runBoardctl(silentCapture);
    const Outcome hushed = runBoardctl(quiet);
    EXPECT_EQ(loud.code, 1);
    // Without -q the missing reply is named in a single line.
    EXPECT_EQ(loud.err, "boardctl: capture 1: no reply from the board on " + silent.slavePath() + "\n");
    EXPECT_EQ(hushed.code, 1);
    EXPECT_EQ(hushed.err, "") << "the warning is left out, the exit status stays";
    // Silence on standard error does not change the record: it still goes out and says that 0 of
    // 4101 bytes came.
    EXPECT_EQ(registry::parseRecord(hushed.out).reply, (record::Reply{0, 4101, false}));
    // -q may come before the command too.
    Args quietFirst = silentCapture;
    quietFirst.insert(quietFirst.begin(), "-q");
    const Outcome hushedFirst = runBoardctl(quietFirst);
    EXPECT_EQ(hushedFirst.code, 1);
    EXPECT_EQ(hushedFirst.err, "");
    EXPECT_EQ(registry::parseRecord(hushedFirst.out).reply, (record::Reply{0, 4101, false}));

    // The option stands among the others here. It holds back warnings, but a port that does not
    // open is an error and is still told.
    Args quietMissing{"tarnel", "capture", "-q", "--port", path("missing")};
    const Outcome error = runBoardctl(quietMissing);
    EXPECT_EQ(error.code, 3);
    EXPECT_TRUE(error.err.starts_with("boardctl: port " + path("missing") + " did not open")) << error.err;
}

// boardctl with a terminal for standard output: the slave of a pseudo-terminal, whose
// master end the test reads while boardctl runs. Gives the run and what the terminal got.
std::pair<Outcome, std::string> runToTerminal(const Args &args)
{
    PtyPair terminal;
    std::string command = BOARDCTL_PATH;
    // Each argument is put in single quotes for the shell, which suits arguments that contain none
    // themselves.
    for (const std::string &arg : args)
        command += " '" + arg + "'";
    std::string shown;
    // Reads until boardctl's end closes the terminal.
    std::thread reader([&] { shown = terminal.readAtBoard(1 << 20, 20000); });
    // Only standard output goes to the terminal, so `run.out` stays empty and the messages are in
    // `run.err`.
    const Outcome run = runShell(command + " > " + terminal.slavePath());
    reader.join();
    return {run, shown};
}

// The same silent capture goes to a terminal, a pipe and a file. Only the terminal is spared the
// empty record; exit status 1 is the same for all three.
TEST_F(BoardctlTest, NoReplyIsNamedAndItsRecordKeptFromATerminalButNotFromAFileOrPipe)
{
    PtyPair silent;
    const Args capture{"tarnel", "capture", "--port", silent.slavePath(), "--timeout", "100"};
    const auto [shown, onTerminal] = runToTerminal(capture);
    EXPECT_EQ(shown.code, 1);
    EXPECT_EQ(shown.err, "boardctl: capture 1: no reply from the board on " + silent.slavePath() + "\n");
    EXPECT_EQ(onTerminal, "") << "no empty rows on the terminal";

    // Into a pipe and into a file the record goes as it is, saying what came.
    const Outcome piped = runBoardctl(capture);
    EXPECT_EQ(piped.code, 1);
    EXPECT_EQ(registry::parseRecord(piped.out).reply, (record::Reply{0, 4101, false}));
    Args toFile = capture;
    toFile.insert(toFile.end(), {"--out", path("rec.csv")});
    EXPECT_EQ(runBoardctl(toFile).code, 1);
    EXPECT_EQ(registry::loadRecord(path("rec.csv")).reply, (record::Reply{0, 4101, false}));

    // A record with data goes to the terminal.
    Boardsim board("tarnel");
    // The counterpart: as soon as bytes have come, the terminal gets the complete record, which
    // must parse again.
    const auto [whole, recordShown] = runToTerminal({"tarnel", "capture", "--port", board.device});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(registry::parseRecord(recordShown).reply, (record::Reply{4101, 4101, false}));
}

TEST_F(BoardctlTest, PortsHasAHeaderRowOnATerminalOnly)
{
    Boardsim board("varo");
    ::setenv("SERIAL_COM3", board.device.c_str(), 1);
    const auto [shown, onTerminal] = runToTerminal({"ports"});
    const Outcome piped = runBoardctl({"ports"});
    ::unsetenv("SERIAL_COM3");
    ASSERT_EQ(shown.code, 0) << shown.err;
    const std::vector<std::string> lines = linesOf(onTerminal);
    // The terminal gets the same rows as the pipe and one line more.
    ASSERT_EQ(lines.size(), linesOf(piped.out).size() + 1) << onTerminal;
    std::istringstream header(lines[0]);
    std::vector<std::string> words;
    for (std::string word; header >> word;)
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string>{"DEVICE", "COM", "BY-ID", "USB-ID", "VENDOR", "PRODUCT", "SERIAL"}));
    ASSERT_FALSE(piped.out.empty());
    EXPECT_FALSE(piped.out.starts_with("DEVICE")) << "scripts reading a pipe get the rows alone";
}

// Runs one command of each kind that writes data. /dev/full accepts the opening and fails each
// write for lack of space, so the loss is noticed only if writes are checked.
TEST_F(BoardctlTest, StandardOutputThatCannotBeWrittenGivesExitFourAndTheReason)
{
    Boardsim board("tarnel");
    ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", board.device, "--out", path("rec.csv")}).code, 0);
    // A port for `ports` to list, so that it has something to write.
    ::setenv("SERIAL_COM3", board.device.c_str(), 1);
    const std::string boardctl = BOARDCTL_PATH;
    for (const std::string &command :
         {"tarnel capture --port " + board.device + " --out -", std::string("ports"), std::string("ports --json"),
          "measure " + path("rec.csv"), "spectrum " + path("rec.csv"), std::string("--help")}) {
        SCOPED_TRACE(command);
        const Outcome run = runShell(boardctl + " " + command + " > /dev/full");
        EXPECT_EQ(run.code, 4);
        // One line only: a failure already told by the write is not told again by the close.
        EXPECT_EQ(run.err, "boardctl: cannot write standard output: No space left on device\n");
    }
    ::unsetenv("SERIAL_COM3");
}

// A pseudo-terminal master in packet mode: what the slave's side does to its input shows
// as control packets, the data the slave sends as packets that start with 0.
class PacketMaster {
public:
    // Uses the descriptor of `pty` without owning it, so the pair must outlive this object. From
    // here on, whatever is read from the master has a control byte in front.
    explicit PacketMaster(PtyPair &pty) : m_fd(pty.masterFd())
    {
        int on = 1;
        if (::ioctl(m_fd, TIOCPKT, &on) != 0)
            throw std::runtime_error("TIOCPKT failed");
    }

    // Waits until the slave's side has cleared its input (tcflush), as a serial line does
    // when it opens and clears the port.
    bool waitForClear(int timeoutMs)
    {
        // Data packets met on the way are dropped. An empty packet means that nothing came in time
        // or the read failed, and ends the wait; the time-out holds for each packet, not for the
        // whole wait.
        for (std::string packet; !(packet = next(timeoutMs)).empty();)
            if (packet[0] != TIOCPKT_DATA && (packet[0] & TIOCPKT_FLUSHREAD))
                return true;
        return false;
    }

    // The next `count` bytes the slave sent.
    std::string data(std::size_t count, int timeoutMs)
    {
        std::string bytes;
        // Skips control packets and takes the leading byte off the others. Whole packets are
        // added, so the result can be longer than `count` if the slave sent more at once, and
        // shorter after a time-out.
        for (std::string packet; bytes.size() < count && !(packet = next(timeoutMs)).empty();)
            if (packet[0] == TIOCPKT_DATA)
                bytes += packet.substr(1);
        return bytes;
    }

private:
    std::string next(int timeoutMs)
    {
        // One packet for each call, or an empty string after a time-out, at the end or on an
        // error; both callers take that as the end.
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0)
            return {};
        char packet[512];
        const ssize_t got = ::read(m_fd, packet, sizeof packet);
        return got > 0 ? std::string(packet, std::size_t(got)) : std::string();
    }

    int m_fd;
};

// Plays a board that still talks when the port is opened. If boardctl took those bytes for the
// beginning of its reply, all samples would be shifted.
TEST_F(BoardctlTest, AReplyStillComingWhenARunStartsIsLeftOutOfTheFirstRecord)
{
    // One channel: 2051 bytes asked for. The board is still sending the tail of a reply
    // to a request of an earlier run when boardctl opens the port, for about 0.2 s after
    // the port was cleared, then answers the request.
    PtyPair pty;
    PacketMaster master(pty);
    const Bytes request{0xAA, 0x00};
    const Bytes reply = freshReply("tarnel", request);
    std::string received;
    std::thread board([&] {
        // Sending starts only after the port was cleared, because bytes sent earlier would be
        // thrown away by the clearing and the test would prove nothing.
        if (!master.waitForClear(20000))
            return;
        // 200 chunks of two bytes at 1 ms each: 400 stray bytes over at least 0.2 s, with gaps too
        // short to pass for the end of the tail.
        for (int chunk = 0; chunk < 200; ++chunk) {
            pty.writeFromBoard(std::string(2, '\x55'));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The real reply follows only once the request has come, as from a board. If it never
        // comes, `received` stays short and the check below fails.
        received = master.data(request.size(), 20000);
        pty.writeFromBoard(std::string(reply.begin(), reply.end()));
    });
    const Outcome run = runBoardctl({"tarnel", "capture", "--port", pty.slavePath(), "--channels", "1", "--timeout",
                                     "5000", "--out", path("rec.csv")});
    // Joined before any check: the thread uses the locals of this test, and a failing ASSERT would
    // return while it runs.
    board.join();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(received, std::string("\xAA\x00", 2));
    const record::Record r = registry::loadRecord(path("rec.csv"));
    EXPECT_EQ(r.reply, (record::Reply{2051, 2051, false}));
    Bytes samples(r.a.begin(), r.a.end());
    samples.insert(samples.begin(), std::uint8_t(r.threshold));
    // Equality with the reply shows that none of the 0x55 bytes got in and nothing of the reply
    // was lost.
    EXPECT_EQ(samples, reply);
}

// A name with what a terminal acts on: ESC with a colour, BEL, a line end, DEL, the C1
// control CSI, and a byte that is no UTF-8; and how the messages show it.
const std::string kHostile = "\x1b[31m\a\n\x7f\xc2\x9b\xff";
// Each byte a terminal would act on is spelled out in printable characters, the two bytes of the
// C1 control one by one. The harmless "[31m" stays as it is.
const std::string kHostileShown = "\\x1b[31m\\x07\\n\\x7f\\xc2\\x9b\\xff";

// None of the bytes of kHostile that a terminal acts on, nor the stray one, is there.
void expectNoControls(const std::string &text)
{
    // The line end of kHostile is not searched for, since the output has line ends of its own; the
    // tests count lines instead. Byte 0xC2 is left out too, as it also begins ordinary UTF-8
    // characters.
    for (const char c : std::string("\x1b\a\x7f\x9b\xff"))
        EXPECT_EQ(text.find(c), std::string::npos) << "byte " << int(std::uint8_t(c)) << " in: " << text;
}

TEST_F(BoardctlTest, NamesFromOutsideReachNoTerminalAndNoJsonUnescaped)
{
    // A device under a hostile name that answers as a terminal, listed as the port COM3
    // names: a silent board's pseudo-terminal mounted there.
    PtyPair silent;
    const std::string device = path("tty" + kHostile);
    // Binding one file over another needs an existing target, so an empty file is made first.
    writeText(device, "");
    if (::mount(silent.slavePath().c_str(), device.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no pseudo-terminal can be mounted here: " << std::strerror(errno);
    // Unmounts on every way out of the test, a failed ASSERT included. Declared after `silent`, it
    // is destroyed first, while the pseudo-terminal still exists.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{device};
    const std::string deviceShown = path("tty" + kHostileShown);
    const std::string missing = path("gone" + kHostile);
    const std::string missingShown = path("gone" + kHostileShown);
    ::setenv("SERIAL_COM3", device.c_str(), 1);
    ::setenv("SERIAL_COM2", missing.c_str(), 1);

    // The port did not open: the port as given, the device, and the ports there are.
    for (const std::string &port : {std::string("COM2"), missing}) {
        SCOPED_TRACE(port);
        const Outcome run = runBoardctl({"tarnel", "capture", "--port", port});
        EXPECT_EQ(run.code, 3);
        expectNoControls(run.err);
        const std::vector<std::string> lines = linesOf(run.err);
        // Five lines as for any port that does not open; an unescaped line end in a name would
        // make more.
        ASSERT_EQ(lines.size(), 5u) << run.err;
        // COM2 is shown as typed, the path in its escaped form. Both lead to the same missing
        // device, so the second line is the same for both.
        EXPECT_EQ(lines[0], "boardctl: port " + (port == "COM2" ? port : missingShown) + " did not open");
        EXPECT_EQ(lines[1], "Device: " + missingShown);
        // The device that COM3 names is among the ports there are, and is escaped there as well.
        EXPECT_NE(lines[3].find(deviceShown), std::string::npos) << lines[3];
    }

    // No reply on the hostile device.
    const Outcome silentRun = runBoardctl({"tarnel", "capture", "--port", "COM3", "--timeout", "100"});
    EXPECT_EQ(silentRun.code, 1);
    EXPECT_EQ(silentRun.err, "boardctl: capture 1: no reply from the board on " + deviceShown + "\n");

    // The list: escaped as text; as JSON, valid for a strict reader and read back as
    // the name with the stray byte replaced.
    const Outcome text = runBoardctl({"ports"});
    ASSERT_EQ(text.code, 0) << text.err;
    expectNoControls(text.out);
    EXPECT_NE(text.out.find(deviceShown + " "), std::string::npos) << text.out;
    const std::string json = path("ports.json");
    // Python's parser reads the file as strict UTF-8 and JSON, so a raw control character or the
    // stray byte would make it fail. Only devices under the test's folder are printed, as the
    // machine may have others.
    const Outcome read = runShell(std::string(BOARDCTL_PATH) + " ports --json > " + json + " && '" BOARDHOST_PYTHON
                                  "' -c 'import json, sys; print(json.dumps([p[\"device\"] for p in "
                                  "json.load(open(sys.argv[1], encoding=\"utf-8\")) "
                                  "if p[\"device\"].startswith(sys.argv[2])]))' "
                                  + json + " " + m_dir.string());
    ::unsetenv("SERIAL_COM2");
    ::unsetenv("SERIAL_COM3");
    ASSERT_EQ(read.code, 0) << read.err;
    expectNoControls(contentOf(json));
    // Python prints characters outside ASCII as escapes. The two bytes of the C1 control come back
    // as the one character U+009B, and the byte that is no UTF-8 as the replacement character
    // U+FFFD.
    EXPECT_EQ(read.out, "[\"" + path("tty") + "\\u001b[31m\\u0007\\n\\u007f\\u009b\\ufffd\"]\n");

    // Measurement rows name the file in their first column.
    Boardsim board("tarnel");
    // The file is really created and read under the raw name; only what is shown is escaped.
    const std::string record = path("rec" + kHostile + ".csv");
    ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", board.device, "--out", record}).code, 0);
    fs::copy_file(record, path("plain.csv"));
    // Two files are measured, since a single one gives no file column to look at.
    const Outcome rows = runBoardctl({"measure", record, path("plain.csv")});
    ASSERT_EQ(rows.code, 0) << rows.err;
    expectNoControls(rows.out);
    const std::vector<std::string> lines = linesOf(rows.out);
    // The header and two rows: the line end in the name did not split its row.
    ASSERT_EQ(lines.size(), 3u) << rows.out;
    EXPECT_EQ(fieldsOf(lines[1])[0], path("rec" + kHostileShown + ".csv"));
}

TEST_F(BoardctlTest, SpectrumFailsWithoutEnoughSamplesAndRefusesToWriteOverItsRecord)
{
    // A silent board's record has no sample; one cut after 7 samples of its 2050 too few.
    PtyPair silent;
    ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", silent.slavePath(), "--timeout", "100", "--channels", "1",
                           "--out", path("none.csv")})
                  .code,
              1);
    Boardsim board("tarnel");
    ASSERT_EQ(runBoardctl({"tarnel", "capture", "--port", board.device, "--out", path("rec.csv")}).code, 0);
    // Takes a whole record and blanks it from sample 7 on, so both channels are left with 7
    // samples, one fewer than the 8 a spectrum takes.
    record::Record seven = registry::loadRecord(path("rec.csv"));
    std::fill(seven.a.begin() + 7, seven.a.end(), record::kNoData);
    std::fill(seven.b.begin() + 7, seven.b.end(), record::kNoData);
    // The reply count is kept in step with the samples: the leading byte and 7 for each channel
    // make 15 of 4101.
    seven.reply = {1 + 2 * 7, 4101, false};
    record::saveRecord(path("seven.csv"), seven);
    record::Record onlyA = registry::loadRecord(path("rec.csv"));
    std::fill(onlyA.b.begin() + 7, onlyA.b.end(), record::kNoData);
    // Here A is whole and B has 7 samples: 1 + 2050 + 7 = 2058 bytes.
    onlyA.reply = {1 + 2050 + 7, 4101, false};
    record::saveRecord(path("only-a.csv"), onlyA);

    const struct {
        std::string file;
        int code;
        std::string err;
        std::size_t rows;   // with the header; 0: nothing written
    } cases[] = {
        {"none.csv", 1, "boardctl: no spectrum of " + path("none.csv") + ": fewer than 8 samples with data (A: 0)\n", 0},
        {"seven.csv", 1,
         "boardctl: no spectrum of " + path("seven.csv") + ": fewer than 8 samples with data (A: 7, B: 7)\n", 0},
        {"only-a.csv", 1,
         "boardctl: " + path("only-a.csv")
             + ": no spectrum of channel B, fewer than 8 samples with data (B: 7); its column stays empty\n",
         1 + 1026},
        {"rec.csv", 0, "", 1 + 1026},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run = runBoardctl({"spectrum", path(c.file)});
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(linesOf(run.out).size(), c.rows);
        const Outcome toFile = runBoardctl({"spectrum", path(c.file), "--out", path("spectrum.csv")});
        EXPECT_EQ(toFile.code, c.code);
        // The file follows the same rule as standard output: with no row to write it is not
        // created.
        EXPECT_EQ(fs::exists(path("spectrum.csv")), c.rows > 0);
        // Cleared away so that the next case cannot find this one's file. Removing a file that is
        // not there is no error.
        fs::remove(path("spectrum.csv"));
    }

    // The record itself as the output, by its name, another spelling of it, a hard link,
    // a symbolic link, or as standard input: refused, the record untouched.
    const std::string before = contentOf(path("rec.csv"));
    fs::create_hard_link(path("rec.csv"), path("hard.csv"));
    fs::create_symlink("rec.csv", path("soft.csv"));
    const std::string boardctl = BOARDCTL_PATH;
    // The paths differ as text but lead to one file, so comparing names would not be enough. In
    // the last command the record is known only as standard input.
    for (const std::string &command :
         {"spectrum " + path("rec.csv") + " --out " + path("rec.csv"),
          "spectrum " + path("rec.csv") + " --out " + m_dir.string() + "/./rec.csv",
          "spectrum " + path("rec.csv") + " --out " + path("hard.csv"),
          "spectrum " + path("soft.csv") + " --out " + path("rec.csv"),
          "spectrum - --out " + path("hard.csv") + " < " + path("rec.csv")}) {
        SCOPED_TRACE(command);
        const Outcome run = runShell(boardctl + " " + command);
        EXPECT_EQ(run.code, 4);
        EXPECT_TRUE(run.err.ends_with(": it is the record being read\n")) << run.err;
        // Checked after each command, since the record would be lost by the first one that wrote.
        EXPECT_EQ(contentOf(path("rec.csv")), before);
    }
}

} // namespace
