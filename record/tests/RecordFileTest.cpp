// The record file: exact text, round trips of every file the writer makes, the table of
// files the reader refuses with their problem and line, and the save.
#include "files/FileError.h"
#include "record/RecordFile.h"
#include "record/Timebases.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace record;

namespace {

using Board = const board::ScopeBoard *;
// The helpers below tell the two boards apart by comparing against these pointers, so a test must
// pass the registry's own descriptors and not copies of them.
const Board kTarnel = registry::findScopeBoard("tarnel");
const Board kBorvis = registry::findScopeBoard("borvis");
const KnownBoards kKnown = registry::scopeBoards();

// 2026-12-16 14:55:02.123 UTC. The time stops at the millisecond because that is as fine as the
// writer's text goes; with a finer part the round trips would not compare equal.
Timestamp stamp()
{
    using namespace std::chrono;
    return Timestamp(sys_days(year(2026) / 12 / 16)) + hours(14) + minutes(55) + seconds(2)
           + milliseconds(123);
}

Record tarnelRecord(int channels)
{
    Record r;
    r.board = kTarnel;
    r.captured = stamp();
    r.timebase = "25us/Teil";
    r.secondsPerSample = 1e-6;
    r.channels = channels;
    r.threshold = 128;
    // Every byte came but B's second, which a two-channel record lacks.
    const int expected = kTarnel->replyBytes(channels);
    // The reply is the threshold byte and then the samples: 1 + 2 * 2050 = 4101 with two channels,
    // 2051 with one. The received count must match the values present, or the reader refuses the
    // record.
    r.reply = {channels == 2 ? expected - 1 : expected, expected, false};
    for (int i = 0; i < kTarnel->samplesPerChannel; ++i) {
        r.a.push_back((i * 7) % 256);
        if (channels == 2)
            r.b.push_back((i * 13 + 45) % 256);
    }
    // The first two samples are set by hand so that the text opens with the rows shown in the
    // format description: "0,0,128,45", then "1,1e-06,130," with its empty B field.
    r.a[0] = 128;
    if (channels == 2)
        r.b[0] = 45;
    r.a[1] = 130;
    if (channels == 2)
        r.b[1] = kNoData;
    return r;
}

// The counterpart to tarnelRecord with many gaps: the head is missing, A stops after 300 samples
// and B after 150. That gives both boards' differing header lines, empty fields in one or both
// columns, and a time per sample with no short decimal form.
Record borvisRecord()
{
    Record r;
    r.board = kBorvis;
    r.captured = stamp();
    r.timebase = "5ms/Teil";
    // A third of a millisecond, which no double holds exactly. It is written as
    // 0.0003333333333333333, while sample 3 still has to come out as 0.001 and sample 450 as 0.15.
    r.secondsPerSample = 5e-3 / 15;
    r.triggerSource = TriggerSource::Ext;
    r.edge = Edge::Falling;
    r.level = 255;
    r.head = kNoData;
    // No head byte, 300 samples of A and 150 of B.
    r.reply = {450, 903, false};
    for (int i = 0; i < kBorvis->samplesPerChannel; ++i) {
        // The missing samples stay in the vectors as kNoData, so that both channels keep 451
        // entries and index i still means time i.
        r.a.push_back(i < 300 ? i % 256 : kNoData);
        r.b.push_back(i < 150 ? 255 - i % 256 : kNoData);
    }
    return r;
}

// Lines count from 1, as in RecordError. The text must have the line asked for: once no newline is
// left, npos + 1 wraps to 0 and the search starts again at the top.
std::string lineOf(const std::string &text, int number)
{
    std::size_t start = 0;
    for (int i = 1; i < number; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

std::string replaceLine(std::string text, int number, const std::string &with)
{
    std::size_t start = 0;
    for (int i = 1; i < number; ++i)
        start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end == std::string::npos ? end : end - start + 1,
                        with.empty() ? "" : with + "\n");
}

// The problem the reader finds, or nothing when it accepts what it reads.
std::optional<RecordError> problemOf(const std::function<void()> &read)
{
    // Other exceptions pass through and fail the test, so a parser that throws something else is
    // not mistaken for one that refuses properly.
    try {
        read();
    } catch (const RecordError &error) {
        return error;
    }
    return std::nullopt;
}

std::optional<RecordError> errorOf(const std::string &text, Board expected = nullptr)
{
    return problemOf([&] { parseRecord(text, kKnown, expected); });
}

std::optional<RecordError> errorOfFile(const fs::path &file, Board expected = nullptr)
{
    return problemOf([&] { loadRecord(file, kKnown, expected); });
}

// Gives each test an empty folder of its own, so that the tests can judge a save by what lies in
// the folder afterwards as well as by the file itself.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed and the test's name keep tests and runs apart. The name of a parameterized test
        // holds a slash, as in "SavedAndOpenedRecordIsEqual/0", so the path may be two levels deep
        // and needs create_directories rather than create_directory.
        m_dir = fs::temp_directory_path()
                / ("record_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                   + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name, and its files
        // would spoil the counts of entries.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Lists the folder itself, not what lies in subfolders. The order of a directory_iterator is
    // unspecified, so the tests compare the count or a list of one entry.
    std::vector<fs::path> entries() const
    {
        return {fs::directory_iterator(m_dir), fs::directory_iterator()};
    }

    fs::path m_dir;
};

} // namespace

// Pins the writer's text byte by byte: the header, the column row, the first two rows and the last
// one. A change here changes the file format and not just its looks.
TEST(RecordFile, TarnelTextStartsAsTheFormatShows)
{
    const std::string text = formatRecord(tarnelRecord(2));
    // "2,2e-06" begins the row of sample 2, so the comparison covers everything before it,
    // including the order of the header lines.
    EXPECT_EQ(text.substr(0, text.find("2,2e-06")),
              "# boardhost record\n"
              "# board: tarnel\n"
              "# captured: 2026-12-16T14:55:02.123Z\n"
              "# timebase: 25us/Teil\n"
              "# seconds_per_sample: 1e-06\n"
              "# trigger_source: A\n"
              "# edge: rising\n"
              "# channels: 2\n"
              "# threshold: 128\n"
              "# reply: 4100 of 4101 bytes\n"
              "index,time_s,A,B\n"
              "0,0,128,45\n"
              "1,1e-06,130,\n");
    EXPECT_EQ(lineOf(text, 2061), "2049,0.002049,"
                                      + std::to_string((2049 * 7) % 256) + ","
                                      + std::to_string((2049 * 13 + 45) % 256));
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(lineOf(formatRecord(tarnelRecord(1)), 11), "index,time_s,A");
}

TEST(RecordFile, BorvisWritesLevelAndHeadInsteadOfChannels)
{
    const std::string text = formatRecord(borvisRecord());
    EXPECT_EQ(lineOf(text, 5), "# seconds_per_sample: 0.0003333333333333333");
    EXPECT_EQ(lineOf(text, 6), "# trigger_source: Ext");
    EXPECT_EQ(lineOf(text, 7), "# edge: falling");
    EXPECT_EQ(lineOf(text, 8), "# level: 255");
    // A missing head is written as the number -1, whereas a missing sample is an empty field.
    EXPECT_EQ(lineOf(text, 9), "# head: -1");
    EXPECT_EQ(lineOf(text, 10), "# reply: 450 of 903 bytes");
    // Both samples are missing here, yet both commas stay: the reader counts the fields of a row.
    EXPECT_EQ(lineOf(text, 11 + 451), "450,0.15,,");
}

// Checks the written times against sampleTime bit for bit, on a board whose time per sample is a
// short decimal and on one where it is a repeating fraction.
TEST(RecordFile, TimeColumnIsTheNearestDoubleToIndexTimesSecondsPerSample)
{
    for (const Record &r : {borvisRecord(), tarnelRecord(2)}) {
        const std::string text = formatRecord(r);
        const int timebase = *timebaseIndex(*r.board, r.timebase);
        for (int i = 0; i < r.board->samplesPerChannel; ++i) {
            const std::string row = lineOf(text, 12 + i);
            const std::size_t first = row.find(',');
            const std::size_t second = row.find(',', first + 1);
            // from_chars leaves its target untouched when it finds no number. The -1 then fails
            // the comparison, since no sample has a negative time.
            double time = -1;
            std::from_chars(row.data() + first + 1, row.data() + second, time);
            // Exact equality is intended: the shortest form that reads back exactly must give the
            // very double that sampleTime computes.
            ASSERT_EQ(time, sampleTime(*r.board, timebase, i)) << row;
            // The product differs from the nearest double by at most one unit in the last place.
            ASSERT_NEAR(time, i * r.secondsPerSample, 1e-15 * time) << row;
        }
    }
    // Sample 5 is where a plain product shows: 5 * 1e-6 is 4.9999999999999996e-06 as a double, so
    // a writer that multiplied would fail here. Sample 3 of borvis is 3 * 5 ms / 15 = 1 ms.
    EXPECT_EQ(lineOf(formatRecord(tarnelRecord(2)), 17).substr(0, 8), "5,5e-06,");
    EXPECT_EQ(lineOf(formatRecord(borvisRecord()), 12 + 3).substr(0, 8), "3,0.001,");
}

TEST(RecordFile, ReplyLineCarriesTheMoreFollowedVerdict)
{
    Record r = tarnelRecord(2);
    // Fills the one gap that tarnelRecord leaves, so that 4101 values match the 4101 bytes
    // received. With the gap left in, or with one byte fewer counted, the reader would refuse
    // "more followed".
    r.b[1] = 7;
    r.reply = {4101, 4101, true};
    const std::string text = formatRecord(r);
    EXPECT_EQ(lineOf(text, 10), "# reply: 4101 of 4101 bytes, more followed");
    EXPECT_EQ(parseRecord(text, kKnown).reply, (Reply{4101, 4101, true}));
}

class RoundTrip : public TempDir, public ::testing::WithParamInterface<int> {};

// Goes through the text alone first and then through a file, so a failure shows whether the format
// or the saving and loading is at fault. The load also names the record's own board as the
// expected one, which must be accepted.
TEST_P(RoundTrip, SavedAndOpenedRecordIsEqual)
{
    const Record r = GetParam() == 0 ? borvisRecord() : tarnelRecord(GetParam());
    EXPECT_EQ(parseRecord(formatRecord(r), kKnown), r);
    const fs::path file = m_dir / "rec.csv";
    saveRecord(file, r);
    EXPECT_EQ(loadRecord(file, kKnown, r.board), r);
    EXPECT_EQ(entries().size(), 1u) << "no temporary file stays behind";
}

// 0: borvis; 1 and 2: tarnel with one or two channels.
INSTANTIATE_TEST_SUITE_P(BoardsAndChannelModes, RoundTrip, ::testing::Values(0, 1, 2));

// Records as captures leave them, at every timebase of each board and channel mode, with
// the reply in turn complete, complete with more after it, missing, cut short, or with
// gaps where it stalled past the read time-out and went on.
Record capturedRecord(Board board, int channels, int timebase, std::string_view shape)
{
    Record r;
    r.board = board;
    r.captured = stamp();
    // Caption and time per sample come from the same table entry, since the reader checks one
    // against the other.
    r.timebase = timebaseCaption(*board, timebase);
    r.secondsPerSample = secondsPerSample(*board, timebase);
    r.channels = channels;
    // The level is written for borvis alone. A tarnel record with another level than 0 would lose
    // it in the file and not compare equal afterwards.
    r.level = board == kBorvis ? 17 : 0;
    // Whether read i of the reply (0: threshold or head) gave a byte.
    const auto came = [&](int i) {
        // Reads count from 0 across the whole reply. With "gaps", reads 0 to 99 come, 100 to 300
        // are missing, and after that every third comes: 303, 306, 309 and so on.
        return shape == "complete" || shape == "more followed" || (shape == "short" && i < 1000)
               || (shape == "gaps" && (i < 100 || (i > 300 && i % 3 == 0)));
    };
    // The value depends on the read's place in the reply, so a sample that ends up in the wrong
    // row or channel is likely to differ: read 1 gives 37, read 7 gives 259 % 256 = 3.
    const auto value = [&](int i) { return came(i) ? std::int32_t((i * 37) % 256) : kNoData; };
    (board == kTarnel ? r.threshold : r.head) = value(0);
    const int rows = board->samplesPerChannel;
    for (int i = 0; i < rows; ++i) {
        // The reply holds the whole of A before B. On tarnel, A's samples are reads 1 to 2050 and
        // B's first sample is read 2051.
        r.a.push_back(value(1 + i));
        if (channels == 2)
            r.b.push_back(value(1 + rows + i));
    }
    const int expected = board->replyBytes(channels);
    // Counted with the same rule that placed the values, so that the reply line and the values
    // present agree, as the reader demands.
    int received = 0;
    for (int i = 0; i < expected; ++i)
        received += came(i);
    r.reply = {received, expected, shape == "more followed"};
    return r;
}

// Records as captures leave them, at every timebase of each board and channel mode, with
// the reply in turn complete, complete with more after it, missing, cut short, or with
// gaps where it stalled past the read time-out and went on.
std::vector<Record> everyShapeOfRecord()
{
    // The shapes take turns by timebase index: timebases 0, 5 and 10 get a complete reply, 1, 6
    // and 11 one with more after it. With 10 or more timebases a board meets each shape at least
    // twice.
    constexpr std::string_view kShapes[] = {"complete", "more followed", "none", "short", "gaps"};
    std::vector<Record> records;
    for (const Board board : {kTarnel, kBorvis})
        for (const int channels : board == kTarnel ? std::vector{1, 2} : std::vector{2})
            for (int timebase = 0; timebase < timebaseCount(*board); ++timebase)
                records.push_back(capturedRecord(board, channels, timebase, kShapes[timebase % 5]));
    return records;
}

TEST(RecordFile, EveryRecordTheWriterMakesIsReadBackAsItWas)
{
    const std::vector<Record> records = everyShapeOfRecord();
    // 12 tarnel timebases in two channel modes and 10 borvis timebases make 34 records. The count
    // must be adapted when a board gains a timebase, and it keeps the loop from passing on an
    // empty list.
    ASSERT_EQ(records.size(), std::size_t(12 * 2 + 10));
    for (const Record &r : records) {
        // Catching the error inside the loop lets the remaining records run and reports which one
        // was refused and where; uncaught, it would end the test at the first refusal.
        try {
            EXPECT_EQ(parseRecord(formatRecord(r), kKnown), r);
        } catch (const RecordError &error) {
            ADD_FAILURE() << r.timebase << " " << r.reply.received << ": problem " << int(error.problem)
                          << " in line " << error.line << " at '" << error.found << "'";
        }
    }
}

// The text with every field of every table row (the lines after the column row) spelled by
// `spell`, given the row's index, the column (0 index, 1 time, 2 and 3 the samples) and
// the field as the writer wrote it.
using Speller = std::function<std::string(int, int, const std::string &)>;

// Passes the header lines and the column row through unchanged and rebuilds the rows below field
// by field. The result has as many lines as the text, so line numbers stay valid.
std::string respellRows(const std::string &text, const Speller &spell)
{
    std::istringstream in(text);
    std::string out;
    int index = -1;
    for (std::string line; std::getline(in, line);) {
        // The index stays at -1 until the column row has been seen. That row sets it to 0 and is
        // itself copied as it stands, so the next line is sample 0.
        if (index >= 0) {
            std::string row;
            std::size_t start = 0;
            // The loop ends after the field that no comma follows. For "1,1e-06,130," this is an
            // empty fourth field, which `spell` gets as "" like the others, so gaps survive.
            for (int column = 0;; ++column) {
                const std::size_t end = line.find(',', start);
                row += spell(index, column, line.substr(start, end == std::string::npos ? end : end - start));
                if (end == std::string::npos)
                    break;
                row += ',';
                start = end + 1;
            }
            line = row;
            ++index;
        } else if (line.starts_with("index,")) {
            index = 0;
        }
        out += line + "\n";
    }
    return out;
}

// The format must hold exactly one conversion for a double. The longest used here, %.18e, needs
// far fewer than 64 characters.
std::string printed(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The search goes on behind the inserted text. When "\n" becomes "\r\n", the new newline is
// therefore not found again, which would loop without end. `from` must not be empty, for the same
// reason.
std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST(RecordFile, OtherToolsSpellingsOfTheSameRecordAreReadAsTheWritersOwn)
{
    const Record tarnel = tarnelRecord(2);
    const std::string good = formatRecord(tarnel);
    // The one case whose value really differs: a timestamp without a fraction reads as .000, so
    // the expected time is cut to the second.
    Record wholeSecond = tarnel;
    wholeSecond.captured = std::chrono::floor<std::chrono::seconds>(tarnel.captured);
    const auto row = [&](int line, int column, const std::string &field) {
        // Line `line` of the good text with one field spelled otherwise.
        std::string text = lineOf(good, line);
        std::size_t start = 0;
        for (int i = 0; i < column; ++i)
            start = text.find(',', start) + 1;
        const std::size_t end = text.find(',', start);
        return replaceLine(good, line, text.replace(start, end == std::string::npos ? end : end - start, field));
    };
    // The captured times with offsets name the same instant: 15:55 at +01:00 and 09:25 at -05:30
    // are both 14:55 UTC. Digits beyond the millisecond are cut off, not rounded: .123999 gives
    // .123.
    const struct {
        const char *name;
        std::string text;
        Record expected;
    } cases[] = {
        {"time 0 as a float", row(12, 1, "0.0"), tarnel},
        {"time 0 with an exponent", row(12, 1, "0e0"), tarnel},
        {"time 0.0001 in fixed notation", row(112, 1, "0.0001"), tarnel},
        {"time 0.0001 with a trailing zero", row(112, 1, "0.00010"), tarnel},
        {"time 0.0001 with a capital E", row(112, 1, "1.0E-4"), tarnel},
        {"time as NumPy's arange times dt", row(17, 1, "4.9999999999999996e-06"), tarnel},
        {"time a unit in the last place above", row(17, 1, "5.000000000000001e-06"), tarnel},
        {"time with a short exponent", row(17, 1, "5e-6"), tarnel},
        {"time in fixed notation", row(17, 1, "0.000005"), tarnel},
        {"index as a float", row(17, 0, "5.0"), tarnel},
        {"index with a leading zero", row(17, 0, "05"), tarnel},
        {"sample as a float", row(12, 2, "128.0"), tarnel},
        {"sample with an exponent", row(12, 2, "1.28E+02"), tarnel},
        {"sample with a plus", row(12, 2, "+128"), tarnel},
        {"sample with a leading zero", row(17, 2, "035"), tarnel},
        {"time per sample with a short exponent", replaceLine(good, 5, "# seconds_per_sample: 1e-6"), tarnel},
        {"time per sample in fixed notation", replaceLine(good, 5, "# seconds_per_sample: 0.000001"), tarnel},
        {"time per sample as a quotient", replaceLine(good, 5, "# seconds_per_sample: 9.999999999999999e-07"),
         tarnel},
        {"channels as a float", replaceLine(good, 8, "# channels: 2.0"), tarnel},
        {"threshold as a float", replaceLine(good, 9, "# threshold: 128.0"), tarnel},
        {"threshold with a plus", replaceLine(good, 9, "# threshold: +128"), tarnel},
        {"reply counts with a leading zero", replaceLine(good, 10, "# reply: 04100 of 4101 bytes"), tarnel},
        {"reply counts as floats", replaceLine(good, 10, "# reply: 4100.0 of 4101.0 bytes"), tarnel},
        {"captured as Python's isoformat", replaceLine(good, 3, "# captured: 2026-12-16T14:55:02.123000+00:00"),
         tarnel},
        {"captured with a space and an offset", replaceLine(good, 3, "# captured: 2026-12-16 15:55:02.123+01:00"),
         tarnel},
        {"captured west of UTC", replaceLine(good, 3, "# captured: 2026-12-16T09:25:02.123-05:30"), tarnel},
        {"captured to the microsecond", replaceLine(good, 3, "# captured: 2026-12-16T14:55:02.123999Z"), tarnel},
        {"captured in whole seconds", replaceLine(good, 3, "# captured: 2026-12-16T14:55:02Z"), wholeSecond},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards against a case that edits the text back into itself and so proves nothing.
        // Comparing inside ASSERT_TRUE keeps two whole record texts out of the failure message.
        ASSERT_TRUE(c.text != good) << "the case changes nothing";
        // Parsed once for the error, so that a refusal is reported with its problem, line and
        // text, and then again for the record.
        const std::optional<RecordError> error = errorOf(c.text);
        ASSERT_FALSE(error) << "refused: problem " << int(error->problem) << " in line " << error->line << " at '"
                            << error->found << "'";
        EXPECT_EQ(parseRecord(c.text, kKnown), c.expected);
    }
}

// Here whole files are respelled, as another program would save them, for both boards and both
// channel modes. Deviations then add up across header, rows and line ends, and the gaps must still
// be read as gaps.
TEST(RecordFile, RecordsAsOtherToolsWriteThemWholeAreReadAsTheWritersOwn)
{
    for (const Record &r : {tarnelRecord(2), tarnelRecord(1), borvisRecord()}) {
        const std::string good = formatRecord(r);
        // Times as a script computes them, index times the time per sample: a product, which
        // is not always the double nearest the true time.
        const auto times = [&](const char *format) -> Speller {
            // Captures by copy because `format` is a parameter of the outer call, which has
            // returned by the time the Speller runs.
            return [=](int index, int column, const std::string &field) {
                return column == 1 ? printed(format, index * r.secondsPerSample) : field;
            };
        };
        // In the spreadsheet case the order of the steps matters: replaceLine ends its line with a
        // bare LF, so the change to CR LF has to come after it. Fifteen digits of a third of a
        // millisecond are off by about one part in 1e15, far inside the reader's 1e-9.
        const struct {
            const char *name;
            std::string text;
        } cases[] = {
            {"CR LF line ends (Python's csv module)", replaceAll(good, "\n", "\r\n")},
            {"UTF-8 byte-order mark (a spreadsheet's CSV UTF-8)", "\xEF\xBB\xBF" + good},
            {"pandas: float samples where gaps are, times as products",
             respellRows(good, [&](int index, int column, const std::string &field) {
                 // Seventeen significant digits reproduce the product exactly, including its
                 // difference from the nearest double.
                 if (column == 1)
                     return printed("%.17g", index * r.secondsPerSample);
                 // A sample 35 becomes "35.0", an empty field stays empty and the index stays a
                 // whole number.
                 return column >= 2 && !field.empty() ? field + ".0" : field;
             })},
            {"NumPy's savetxt: every number as %.18e",
             respellRows(good, [&](int index, int column, const std::string &field) {
                 // An empty field has to be passed on before std::stod, which throws when it finds
                 // no number.
                 if (field.empty())
                     return field;
                 return printed("%.18e", column == 1 ? index * r.secondsPerSample : std::stod(field));
             })},
            {"a spreadsheet: 15 significant digits, CR LF and a byte-order mark",
             "\xEF\xBB\xBF"
                 + replaceAll(replaceLine(respellRows(good, times("%.15g")), 5,
                                          "# seconds_per_sample: " + printed("%.15g", r.secondsPerSample)),
                              "\n", "\r\n")},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.board->name) + " " + std::to_string(r.channels) + ": " + c.name);
            ASSERT_TRUE(c.text != good) << "the case changes nothing";
            const std::optional<RecordError> error = errorOf(c.text);
            ASSERT_FALSE(error) << "refused: problem " << int(error->problem) << " in line " << error->line
                                << " at '" << error->found << "'";
            EXPECT_EQ(parseRecord(c.text, kKnown), r);
        }
    }
}

// One row of the table of refusals: the text and what the reader must report about it.
struct BadFile {
    const char *name;
    std::string text;
    Problem problem;
    int line;
    // Compared in each case, also where it is left out: the error must then carry no text at all.
    std::string found = {};
    // The board the caller asks for; nullptr accepts any known board.
    Board expected = nullptr;
};

// Each case departs from a good record, mostly in one line, so the problem reported can be traced
// to that departure. Problem, line and quoted text are all part of what the reader promises its
// callers.
TEST(RecordFile, StrictReaderRefusesEachBadFileWithItsProblemAndLine)
{
    const std::string good = formatRecord(tarnelRecord(2));
    const std::string oneChannel = formatRecord(tarnelRecord(1));
    const std::string row17 = lineOf(good, 17);   // "5,5e-06,35,110"
    // One byte over the limit before anything is put in front of it, so the row built from it is
    // too long whatever else it holds.
    const std::string longLine(kMaxLineBytes + 1, '7');
    const std::vector<BadFile> cases = {
        {"missing key", replaceLine(good, 7, ""), Problem::WrongHeader, 7, "# channels: 2"},
        {"header cut off", "# boardhost record\n# board: tarnel\n", Problem::MissingHeader, 3},
        {"unknown board", replaceLine(good, 2, "# board: zora"), Problem::UnknownBoard, 2, "zora"},
        {"other board", good, Problem::OtherBoard, 2, "tarnel", kBorvis},
        {"unknown timebase", replaceLine(good, 4, "# timebase: 3us/Teil"), Problem::UnknownTimebase, 4, "3us/Teil"},
        {"time per sample off the timebase", replaceLine(good, 5, "# seconds_per_sample: 2e-06"),
         Problem::WrongSecondsPerSample, 5, "2e-06"},
        {"bad captured time", replaceLine(good, 3, "# captured: 2026-13-16T14:55:02.123Z"), Problem::BadTimestamp,
         3, "2026-13-16T14:55:02.123Z"},
        {"trigger source", replaceLine(good, 6, "# trigger_source: C"), Problem::BadTriggerSource, 6, "C"},
        {"edge", replaceLine(good, 7, "# edge: up"), Problem::BadEdge, 7, "up"},
        {"three channels", replaceLine(good, 8, "# channels: 3"), Problem::BadHeaderNumber, 8, "3"},
        {"one and a half channels", replaceLine(good, 8, "# channels: 1.5"), Problem::BadHeaderNumber, 8, "1.5"},
        {"threshold in hex", replaceLine(good, 9, "# threshold: 0x80"), Problem::BadHeaderNumber, 9, "0x80"},
        {"time per sample a little off", replaceLine(good, 5, "# seconds_per_sample: 1.00001e-06"),
         Problem::WrongSecondsPerSample, 5, "1.00001e-06"},
        {"captured with a local time of no zone", replaceLine(good, 3, "# captured: 2026-12-16T14:55:02.123"),
         Problem::BadTimestamp, 3, "2026-12-16T14:55:02.123"},
        {"captured with ten digits of a second", replaceLine(good, 3, "# captured: 2026-12-16T14:55:02.1234567890Z"),
         Problem::BadTimestamp, 3, "2026-12-16T14:55:02.1234567890Z"},
        {"reply of another length", replaceLine(good, 10, "# reply: 2051 of 2051 bytes"),
         Problem::WrongReplyLength, 10},
        {"reply not counted", replaceLine(good, 10, "# reply: all of it"), Problem::BadReply, 10, "all of it"},
        {"more received than expected", replaceLine(good, 10, "# reply: 4102 of 4101 bytes"),
         Problem::ReceivedOutOfRange, 10, "4102 of 4101 bytes"},
        {"more followed a short reply", replaceLine(good, 10, "# reply: 4100 of 4101 bytes, more followed"),
         Problem::MoreFollowedButShort, 10, "4100 of 4101 bytes, more followed"},
        {"wrong column row", replaceLine(good, 11, "index,time_s,A"), Problem::WrongColumnRow, 11,
         "index,time_s,A"},
        {"2049 rows", replaceLine(good, 2061, ""), Problem::TooFewRows, 2061},
        {"2051 rows", good + "2050,0.00205,1,1\n", Problem::TooManyRows, 2062},
        {"index out of order", replaceLine(good, 17, "6,5e-06,35,110"), Problem::WrongIndex, 17, "6"},
        {"300", replaceLine(good, 17, "5,5e-06,300,110"), Problem::BadSample, 17, "300"},
        {"255.5", replaceLine(good, 17, "5,5e-06,255.5,110"), Problem::BadSample, 17, "255.5"},
        {"256.0", replaceLine(good, 17, "5,5e-06,256.0,110"), Problem::BadSample, 17, "256.0"},
        {"nan", replaceLine(good, 17, "5,5e-06,35,nan"), Problem::BadSample, 17, "nan"},
        {"sample with a space", replaceLine(good, 17, "5,5e-06, 35,110"), Problem::BadSample, 17, " 35"},
        {"index 5.5", replaceLine(good, 17, "5.5,5e-06,35,110"), Problem::WrongIndex, 17, "5.5"},
        {"-1", replaceLine(good, 17, "5,5e-06,35,-1"), Problem::BadSample, 17, "-1"},
        {"12a", replaceLine(good, 17, "5,5e-06,12a,110"), Problem::BadSample, 17, "12a"},
        {"B value in a one-channel file", replaceLine(oneChannel, 17, "5,5e-06,35,110"), Problem::WrongFieldCount,
         17},
        {"time not a number", replaceLine(good, 17, "5,abc,35,110"), Problem::WrongTime, 17, "abc"},
        {"negative time", replaceLine(good, 17, "5,-5e-06,35,110"), Problem::WrongTime, 17, "-5e-06"},
        {"time far off", replaceLine(good, 17, "5,1e308,35,110"), Problem::WrongTime, 17, "1e308"},
        {"time of the next sample", replaceLine(good, 17, "5,6e-06,35,110"), Problem::WrongTime, 17, "6e-06"},
        {"time off by a millionth", replaceLine(good, 17, "5,5.000005e-06,35,110"), Problem::WrongTime, 17,
         "5.000005e-06"},
        {"time of sample 0 not 0", replaceLine(good, 12, "0,1e-300,128,45"), Problem::WrongTime, 12, "1e-300"},
        {"time infinite", replaceLine(good, 17, "5,inf,35,110"), Problem::WrongTime, 17, "inf"},
        {"a sample missing of a complete reply",
         replaceLine(replaceLine(good, 10, "# reply: 4101 of 4101 bytes"), 13, "1,1e-06,130,"),
         Problem::SamplesDisagreeWithReply, 10},
        {"a sample more than the reply counts", replaceLine(good, 13, "1,1e-06,130,9"),
         Problem::SamplesDisagreeWithReply, 10},
        {"a silent board's record with a threshold", replaceLine(good, 10, "# reply: 0 of 4101 bytes"),
         Problem::SamplesDisagreeWithReply, 10},
        {"UTF-16 byte-order mark", "\xFF\xFE#", Problem::ByteOrderMark, 1},
        {"CR alone as the line end", replaceLine(good, 17, "5,5e-06,35,110\r6,6e-06,42,123"),
         Problem::CarriageReturn, 17},
        {"CR in a row", replaceLine(good, 17, "5,5e-06,35\r,110"), Problem::CarriageReturn, 17},
        {"a line too long", replaceLine(good, 17, "5,5e-06,35," + longLine), Problem::LineTooLong, 17},
        {"not a record", "a,b\n1,2\n", Problem::NotARecord, 1, "a,b"},
        {"empty", "", Problem::NotARecord, 1},
    };
    ASSERT_EQ(row17, "5,5e-06,35,110");
    for (const BadFile &bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::optional<RecordError> error = errorOf(bad.text, bad.expected);
        ASSERT_TRUE(error) << "accepted";
        EXPECT_EQ(error->problem, bad.problem);
        EXPECT_EQ(error->line, bad.line);
        EXPECT_EQ(error->found, bad.found);
        // Text has no file, so the path stays empty here; loadRecord's errors carry one.
        EXPECT_TRUE(error->path.empty());
    }
}

// Checks the four remaining fields of the error, whose meaning depends on the problem. For too few
// rows, number and limit are the rows found and the rows wanted, 2049 and 2050; for a bad header
// number they are the lowest and highest value allowed.
TEST(RecordFile, ProblemsCarryTheDetailsTheirWordingNeeds)
{
    const std::string good = formatRecord(tarnelRecord(2));
    // A text that is accepted gives "(accepted)", which matches no expected tuple. The test then
    // fails with a readable comparison instead of dereferencing an empty optional.
    const auto details = [](const std::optional<RecordError> &e) {
        return e ? std::tuple(e->expected, e->subject, e->number, e->limit)
                 : std::tuple(std::string("(accepted)"), std::string(), 0LL, 0LL);
    };
    using Details = std::tuple<std::string, std::string, long long, long long>;
    EXPECT_EQ(details(errorOf(replaceLine(good, 7, ""))), (Details{"# edge: ", "", 0, 0}));
    EXPECT_EQ(details(errorOf(good, kBorvis)), (Details{"borvis", "tarnel", 0, 0}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 5, "# seconds_per_sample: 2e-06"))),
              (Details{"1e-06", "25us/Teil", 0, 0}));
    // The lower bound is -1 and not 0, because -1 is how the file says that the threshold byte did
    // not come.
    EXPECT_EQ(details(errorOf(replaceLine(good, 9, "# threshold: 256"))), (Details{"", "threshold", -1, 255}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 10, "# reply: 2051 of 2051 bytes"))), (Details{"", "", 2051, 4101}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 10, "# reply: 4102 of 4101 bytes"))), (Details{"", "", 0, 4101}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 11, "index,time_s,A"))), (Details{"index,time_s,A,B", "", 0, 0}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 2061, ""))), (Details{"", "", 2049, 2050}));
    EXPECT_EQ(details(errorOf(good + "2050,0.00205,1,1\n")), (Details{"", "", 0, 2050}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5,5e-06,35"))), (Details{"", "", 3, 4}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "6,5e-06,35,110"))), (Details{"", "", 5, 0}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5,6e-6,35,110"))), (Details{"5e-06", "", 5, 0}));
    // The number is what the table holds, 4101 values with the gap filled, and the limit is the
    // 4100 that the reply line counts.
    EXPECT_EQ(details(errorOf(replaceLine(good, 13, "1,1e-06,130,9"))), (Details{"", "", 4101, 4100}));
    // The line's full length counts: "5," and 5000 digits make 5002 bytes against the limit of
    // 4096.
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5," + std::string(5000, '1')))), (Details{"", "", 5002, 4096}));
    EXPECT_EQ(details(errorOf("x\n")), (Details{"# boardhost record", "", 0, 0}));
}

TEST(RecordFile, ALongLineIsRefusedAtOnceAndOnlyItsStartIsKept)
{
    // One line of a megabyte, as a file that is no record may hold.
    const std::string megabyte(1'000'000, 'x');
    // The text is not a record either, but its length is judged first, so the problem is
    // LineTooLong and not NotARecord.
    const std::optional<RecordError> atFirst = errorOf(megabyte);
    ASSERT_TRUE(atFirst);
    EXPECT_EQ(atFirst->problem, Problem::LineTooLong);
    EXPECT_EQ(atFirst->number, 1'000'000);
    EXPECT_TRUE(atFirst->found.empty());

    // A long value in a header: what is kept of it is enough for any quote, no more.
    const std::string header = "# boardhost record\n# board: " + std::string(4000, 'z') + "\n";
    const std::optional<RecordError> board = errorOf(header);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->problem, Problem::UnknownBoard);
    EXPECT_EQ(board->found, std::string(244, 'z'));
}

TEST_F(TempDir, OpeningNamesTheFileWithItsProblem)
{
    const fs::path big = m_dir / "big.csv";
    // The record at the front is good, so the size alone can cause the refusal. Binary mode keeps
    // the LF line ends on Windows, and the temporary stream closes the file at the end of the
    // statement, before it is read.
    std::ofstream(big, std::ios::binary) << formatRecord(tarnelRecord(2)) << std::string(2 * 1024 * 1024, '#');
    const fs::path bad = m_dir / "bad.csv";
    std::ofstream(bad, std::ios::binary) << replaceLine(formatRecord(tarnelRecord(2)), 17, "5,5e-06,300,110");
    const fs::path none = m_dir / "none.csv";
    const struct {
        fs::path file;
        Problem problem;
        int line;
        long long number;
        std::error_code reason;
    } cases[] = {
        {big, Problem::TooLarge, 0, (long long)fs::file_size(big), {}},
        {bad, Problem::BadSample, 17, 0, {}},
        {none, Problem::CannotOpen, 0, 0, std::make_error_code(std::errc::no_such_file_or_directory)},
        {m_dir, Problem::CannotOpen, 0, 0, std::make_error_code(std::errc::is_a_directory)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const std::optional<RecordError> error = errorOfFile(c.file, kTarnel);
        ASSERT_TRUE(error) << "accepted";
        EXPECT_EQ(error->path, c.file);
        EXPECT_EQ(error->problem, c.problem);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->number, c.number);
        EXPECT_EQ(error->reason, c.reason);
    }
}

// The same record must come out of a stream as went in, and a stream has no size to ask for in
// advance, so the limit has to take effect while it is being read.
TEST(RecordFile, AStreamIsReadAsAFileIsAndRefusedWhenItGoesOnPastTheLimit)
{
    std::istringstream good(formatRecord(borvisRecord()));
    EXPECT_EQ(readRecord(good, kKnown, kBorvis), borvisRecord());
    // The filler alone is as large as the limit, so the record in front of it takes the total past
    // it.
    std::istringstream endless(formatRecord(borvisRecord()) + std::string(kMaxFileBytes, '#'));
    try {
        readRecord(endless, kKnown);
        FAIL() << "accepted";
    } catch (const RecordError &error) {
        EXPECT_EQ(error.problem, Problem::StreamTooLarge);
        EXPECT_EQ(error.limit, (long long)kMaxFileBytes);
    }
}

// The old content must be gone entirely and the folder must hold the one file, with no temporary
// file beside it.
TEST_F(TempDir, SaveReplacesAnExistingFile)
{
    const fs::path file = m_dir / "rec.csv";
    std::ofstream(file) << "old";
    saveRecord(file, tarnelRecord(1));
    EXPECT_EQ(loadRecord(file, kKnown), tarnelRecord(1));
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(TempDir, SaveIntoAFolderThatCannotBeWrittenNamesPathAndReasonAndLeavesNothing)
{
    // A regular file in place of the folder: refused even for root, unlike permissions.
    const fs::path notAFolder = m_dir / "plain";
    std::ofstream(notAFolder) << "x";
    // Three ways for a target to fail: its parent is a file, its parent does not exist, or the
    // target is itself a folder.
    const std::vector<std::pair<fs::path, std::string>> cases = {
#ifdef _WIN32
        {notAFolder / "rec.csv", "No such file or directory"}, // Windows' word for it
#else
        {notAFolder / "rec.csv", "Not a directory"},
#endif
        {m_dir / "missing" / "rec.csv", "No such file or directory"},
        {m_dir, "Is a directory"},
    };
    for (const auto &[target, reason] : cases) {
        try {
            saveRecord(target, tarnelRecord(2));
            ADD_FAILURE() << target << " saved";
        } catch (const files::FileError &error) {
            // The error must name the file the caller asked for, not a temporary one used on the
            // way.
            EXPECT_EQ(error.path(), target);
            EXPECT_EQ(error.reason(), reason);
        }
        // Checked after each attempt: just the plain file is left, so the failed save has neither
        // dropped a temporary file nor created the missing folder.
        EXPECT_EQ(entries(), std::vector<fs::path>{notAFolder}) << target;
    }
}
