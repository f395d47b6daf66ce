// The record file: exact text, round trips of every file the writer makes, the table of
// files the reader refuses with their problem and line, and the save.
#include "RecordFile.h"
#include "Timebases.h"

#include "FileError.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace record;

namespace {

// One fixed instant for all test records, so that the expected text can be spelled out. The 123
// milliseconds show that the fraction survives writing and reading.
Timestamp stamp()
{
    using namespace std::chrono;
    return Timestamp(sys_days(year(2026) / 12 / 16)) + hours(14) + minutes(55) + seconds(2)
           + milliseconds(123);
}

// A full tarnel record whose samples follow from their index, so a test can work out any row by
// hand. Row 5 has A = 5 * 7 = 35 and B = 5 * 13 + 45 = 110. Trigger source and edge keep the
// defaults of Record, which the text test expects as A and rising.
Record tarnelRecord(int channels)
{
    Record r;
    r.board = Board::Tarnel;
    r.captured = stamp();
    r.timebase = "25us/Teil";
    r.secondsPerSample = 1e-6;
    r.channels = channels;
    r.threshold = 128;
    // Every byte came but B's second, which a two-channel record lacks.
    const int expected = expectedReplyBytes(Board::Tarnel, channels);
    // The count must match the samples below, or the reader refuses the record. Two channels
    // expect 1 + 2 * 2050 = 4101 bytes and get 4100, as one B sample is missing; one channel
    // expects and gets 2051.
    r.reply = {channels == 2 ? expected - 1 : expected, expected, false};
    for (int i = 0; i < rowCount(Board::Tarnel); ++i) {
        r.a.push_back((i * 7) % 256);
        if (channels == 2)
            r.b.push_back((i * 13 + 45) % 256);
    }
    // The first two rows are set to the values shown in the format description in RecordFile.h. By
    // the formula, A would start with 0 and 7 instead of 128 and 130.
    r.a[0] = 128;
    if (channels == 2)
        r.b[0] = 45;
    r.a[1] = 130;
    if (channels == 2)
        r.b[1] = kNoData;
    return r;
}

// A borvis record cut short, with the non-default trigger source and edge, so that a reader or
// writer that ignored those fields would be noticed.
Record borvisRecord()
{
    Record r;
    r.board = Board::Borvis;
    r.captured = stamp();
    r.timebase = "5ms/Teil";
    r.secondsPerSample = 5e-3 / 15;
    r.triggerSource = TriggerSource::Ext;
    r.edge = Edge::Falling;
    r.level = 255;
    r.head = kNoData;
    // No head byte, 300 samples of A and 150 of B.
    r.reply = {450, 903, false};
    // A sample is either a byte value or kNoData. A wraps after 255, so its last present sample, i
    // = 299, is 43; B counts down from 255 to 106 at i = 149. From row 300 on both fields are
    // empty.
    for (int i = 0; i < rowCount(Board::Borvis); ++i) {
        r.a.push_back(i < 300 ? i % 256 : kNoData);
        r.b.push_back(i < 150 ? 255 - i % 256 : kNoData);
    }
    return r;
}

// Lines count from 1, as in RecordError, and come back without their line end. The caller must ask
// for a line that exists: past the last line end, find gives npos, and adding 1 wraps to 0, which
// starts again at the top of the text.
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
    // Without a line end after it, the line runs to the end of the text, and npos as the length
    // replaces all of that.
    return text.replace(start, end == std::string::npos ? end : end - start + 1,
                        with.empty() ? "" : with + "\n");
}

// The problem the reader finds, or nothing when it accepts what it reads.
std::optional<RecordError> problemOf(const std::function<void()> &read)
{
    // Only RecordError counts as a refusal. Any other exception passes through and fails the test,
    // so a crash of another kind is not mistaken for a strict reader.
    try {
        read();
    } catch (const RecordError &error) {
        return error;
    }
    return std::nullopt;
}

std::optional<RecordError> errorOf(const std::string &text, std::optional<Board> expected = std::nullopt)
{
    return problemOf([&] { parseRecord(text, expected); });
}

std::optional<RecordError> errorOfFile(const fs::path &file, std::optional<Board> expected = std::nullopt)
{
    return problemOf([&] { loadRecord(file, expected); });
}

// Gives each test an empty folder of its own. Tests can then count the files in it to see whether
// a save left something behind.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed and the test's name keep tests of one run apart. The name of a parameterised
        // test holds a slash, as in SavedAndOpenedRecordIsEqual/0, so the path can be two levels
        // deep and needs create_directories.
        m_dir = fs::temp_directory_path()
                / ("record_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                   + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name; otherwise the
        // entry counts would be wrong.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The folder's direct entries, in whatever order the file system gives them. Comparing the
    // whole list is therefore sound only when at most one entry is expected.
    std::vector<fs::path> entries() const
    {
        return {fs::directory_iterator(m_dir), fs::directory_iterator()};
    }

    fs::path m_dir;
};

} // namespace

TEST(RecordFile, TarnelTextStartsAsTheFormatShows)
{
    const std::string text = formatRecord(tarnelRecord(2));
    // The text is cut where row 2 begins, so this compares the eleven header lines and the first
    // two rows. Row 1 ends in a comma: its B field is there but empty.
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
    // A missing head byte is written as -1, while a missing sample is an empty field.
    EXPECT_EQ(lineOf(text, 9), "# head: -1");
    EXPECT_EQ(lineOf(text, 10), "# reply: 450 of 903 bytes");
    EXPECT_EQ(lineOf(text, 11 + 451), "450,0.15,,");
}

TEST(RecordFile, TimeColumnIsTheNearestDoubleToIndexTimesSecondsPerSample)
{
    for (const Record &r : {borvisRecord(), tarnelRecord(2)}) {
        const std::string text = formatRecord(r);
        const int timebase = *timebaseIndex(r.board, r.timebase);
        for (int i = 0; i < rowCount(r.board); ++i) {
            const std::string row = lineOf(text, 12 + i);
            const std::size_t first = row.find(',');
            const std::size_t second = row.find(',', first + 1);
            // Starts at a value no row can have, so a field that from_chars cannot parse fails the
            // comparison below.
            double time = -1;
            std::from_chars(row.data() + first + 1, row.data() + second, time);
            // Equality is meant here: the text must read back as exactly the double that
            // sampleTime computes, not merely one close to it.
            ASSERT_EQ(time, sampleTime(r.board, timebase, i)) << row;
            // The product differs from the nearest double by at most one unit in the last place.
            ASSERT_NEAR(time, i * r.secondsPerSample, 1e-15 * time) << row;
        }
    }
    // Row 5 is where a plain product goes wrong: 5 * 1e-6 would be written as
    // 4.9999999999999996e-06. Row 3 of borvis is the like case for a time per sample that has no
    // exact decimal form, and must give 0.001.
    EXPECT_EQ(lineOf(formatRecord(tarnelRecord(2)), 17).substr(0, 8), "5,5e-06,");
    EXPECT_EQ(lineOf(formatRecord(borvisRecord()), 12 + 3).substr(0, 8), "3,0.001,");
}

TEST(RecordFile, ReplyLineCarriesTheMoreFollowedVerdict)
{
    Record r = tarnelRecord(2);
    // Fills the one gap in the record. With 4101 bytes claimed and a sample still missing,
    // parseRecord would refuse the text.
    r.b[1] = 7;
    r.reply = {4101, 4101, true};
    const std::string text = formatRecord(r);
    EXPECT_EQ(lineOf(text, 10), "# reply: 4101 of 4101 bytes, more followed");
    EXPECT_EQ(parseRecord(text).reply, (Reply{4101, 4101, true}));
}

// Joins the temporary folder with a parameter, so each board and channel mode runs as a test of
// its own in its own folder.
class RoundTrip : public TempDir, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, SavedAndOpenedRecordIsEqual)
{
    const Record r = GetParam() == 0 ? borvisRecord() : tarnelRecord(GetParam());
    // Goes through text alone first, so a failure here points to the format and a failure only
    // below points to the file handling.
    EXPECT_EQ(parseRecord(formatRecord(r)), r);
    const fs::path file = m_dir / "rec.csv";
    saveRecord(file, r);
    // Passing the record's own board also checks that a matching expectation is accepted.
    EXPECT_EQ(loadRecord(file, r.board), r);
    EXPECT_EQ(entries().size(), 1u) << "no temporary file stays behind";
}

// 0: borvis; 1 and 2: tarnel with one or two channels.
INSTANTIATE_TEST_SUITE_P(BoardsAndChannelModes, RoundTrip, ::testing::Values(0, 1, 2));

// Records as captures leave them, at every timebase of each board and channel mode, with
// the reply in turn complete, complete with more after it, missing, cut short, or with
// gaps where it stalled past the read time-out and went on.
Record capturedRecord(Board board, int channels, int timebase, std::string_view shape)
{
    // Builds the record from a model of the reply: read 0 is the threshold or head, the next
    // rowCount reads are A, and the rest are B. Samples and the received count both come from
    // `came`, so they agree, as the reader demands.
    Record r;
    r.board = board;
    r.captured = stamp();
    r.timebase = timebaseCaption(board, timebase);
    r.secondsPerSample = secondsPerSample(board, timebase);
    r.channels = channels;
    r.level = board == Board::Borvis ? 17 : 0;
    // Whether read i of the reply (0: threshold or head) gave a byte.
    const auto came = [&](int i) {
        // A short tarnel reply ends after 1000 bytes: the threshold and 999 samples of A. With
        // gaps, reads 0 to 99 come, 100 to 300 are lost, and after that only every third arrives,
        // beginning with 303. The shape none matches no branch, so nothing comes.
        return shape == "complete" || shape == "more followed" || (shape == "short" && i < 1000)
               || (shape == "gaps" && (i < 100 || (i > 300 && i % 3 == 0)));
    };
    // The pattern runs on through the whole reply, so a sample stored in the wrong row or channel
    // usually shows. Read 1, the first A sample, is 37; read 7 is 259 % 256 = 3.
    const auto value = [&](int i) { return came(i) ? std::int32_t((i * 37) % 256) : kNoData; };
    (board == Board::Tarnel ? r.threshold : r.head) = value(0);
    // A starts at read 1 and B at read 1 + rows. For tarnel the first B sample is thus read 2051.
    const int rows = rowCount(board);
    for (int i = 0; i < rows; ++i) {
        r.a.push_back(value(1 + i));
        if (channels == 2)
            r.b.push_back(value(1 + rows + i));
    }
    const int expected = expectedReplyBytes(board, channels);
    int received = 0;
    // Adds 1 for each read that gave a byte, over the full expected length and not just up to the
    // first gap, because bytes after a stall count too.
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
    // The shape is picked by timebase % 5. With twelve tarnel and ten borvis timebases, each board
    // and channel mode meets every one of the five at least twice.
    constexpr std::string_view kShapes[] = {"complete", "more followed", "none", "short", "gaps"};
    std::vector<Record> records;
    for (const Board board : {Board::Tarnel, Board::Borvis})
        for (const int channels : board == Board::Tarnel ? std::vector{1, 2} : std::vector{2})
            for (int timebase = 0; timebase < timebaseCount(board); ++timebase)
                records.push_back(capturedRecord(board, channels, timebase, kShapes[timebase % 5]));
    return records;
}

TEST(RecordFile, EveryRecordTheWriterMakesIsReadBackAsItWas)
{
    const std::vector<Record> records = everyShapeOfRecord();
    // Twelve tarnel timebases in two channel modes and ten of borvis make 34. The check also keeps
    // the loop below from passing on an empty list, and fails when a timebase table grows or
    // shrinks.
    ASSERT_EQ(records.size(), std::size_t(12 * 2 + 10));
    for (const Record &r : records) {
        // A refused record is reported and the loop goes on, so one run shows every timebase and
        // shape that fails.
        try {
            EXPECT_EQ(parseRecord(formatRecord(r)), r);
        } catch (const RecordError &error) {
            ADD_FAILURE() << r.timebase << " " << r.reply.received << ": problem " << int(error.problem)
                          << " in line " << error.line << " at '" << error.found << "'";
        }
    }
}

// One refusal: the text, and the problem, line and found text it must give. Cases that leave
// `found` out demand that the reader reports none, since the empty default is compared as well.
struct BadFile {
    const char *name;
    std::string text;
    Problem problem;
    int line;
    std::string found = {};
    std::optional<Board> expected = std::nullopt;
};

TEST(RecordFile, StrictReaderRefusesEachBadFileWithItsProblemAndLine)
{
    // Each case spoils one thing in an otherwise good file, so the reader can only stumble over
    // that. Its reply line says 4100 of 4101 because one B sample is empty.
    const std::string good = formatRecord(tarnelRecord(2));
    const std::string oneChannel = formatRecord(tarnelRecord(1));
    const std::string row17 = lineOf(good, 17);   // "5,5e-06,35,110"
    // One byte over the limit by itself, so the line built from it is too long whatever stands
    // before it.
    const std::string longLine(kMaxLineBytes + 1, '7');
    // The line is where the reader notices the problem, not always where the text was changed. A
    // removed header line is reported where the next one now stands, a missing last row at 2061
    // where it should be, and samples that disagree with the count at the reply line, 10. The good
    // text itself is refused when borvis is expected.
    const std::vector<BadFile> cases = {
        {"missing key", replaceLine(good, 7, ""), Problem::WrongHeader, 7, "# channels: 2"},
        {"header cut off", "# boardhost record\n# board: tarnel\n", Problem::MissingHeader, 3},
        {"unknown board", replaceLine(good, 2, "# board: zora"), Problem::UnknownBoard, 2, "zora"},
        {"other board", good, Problem::OtherBoard, 2, "tarnel", Board::Borvis},
        {"unknown timebase", replaceLine(good, 4, "# timebase: 3us/Teil"), Problem::UnknownTimebase, 4, "3us/Teil"},
        {"time per sample off the timebase", replaceLine(good, 5, "# seconds_per_sample: 2e-06"),
         Problem::WrongSecondsPerSample, 5, "2e-06"},
        {"bad captured time", replaceLine(good, 3, "# captured: 2026-13-16T14:55:02.123Z"), Problem::BadTimestamp,
         3, "2026-13-16T14:55:02.123Z"},
        {"trigger source", replaceLine(good, 6, "# trigger_source: C"), Problem::BadTriggerSource, 6, "C"},
        {"edge", replaceLine(good, 7, "# edge: up"), Problem::BadEdge, 7, "up"},
        {"three channels", replaceLine(good, 8, "# channels: 3"), Problem::BadHeaderNumber, 8, "3"},
        {"channels with a leading zero", replaceLine(good, 8, "# channels: 02"), Problem::BadHeaderNumber, 8, "02"},
        {"threshold with a plus", replaceLine(good, 9, "# threshold: +128"), Problem::BadHeaderNumber, 9, "+128"},
        {"threshold -0", replaceLine(good, 9, "# threshold: -0"), Problem::BadHeaderNumber, 9, "-0"},
        {"reply of another length", replaceLine(good, 10, "# reply: 2051 of 2051 bytes"),
         Problem::WrongReplyLength, 10},
        {"reply not counted", replaceLine(good, 10, "# reply: all of it"), Problem::BadReply, 10, "all of it"},
        {"reply count with a leading zero", replaceLine(good, 10, "# reply: 04100 of 4101 bytes"),
         Problem::BadReply, 10, "04100 of 4101 bytes"},
        {"more received than expected", replaceLine(good, 10, "# reply: 4102 of 4101 bytes"),
         Problem::ReceivedOutOfRange, 10, "4102 of 4101 bytes"},
        {"more followed a short reply", replaceLine(good, 10, "# reply: 4100 of 4101 bytes, more followed"),
         Problem::MoreFollowedButShort, 10, "4100 of 4101 bytes, more followed"},
        {"wrong column row", replaceLine(good, 11, "index,time_s,A"), Problem::WrongColumnRow, 11,
         "index,time_s,A"},
        {"2049 rows", replaceLine(good, 2061, ""), Problem::TooFewRows, 2061},
        {"2051 rows", good + "2050,0.00205,1,1\n", Problem::TooManyRows, 2062},
        {"index out of order", replaceLine(good, 17, "6,5e-06,35,110"), Problem::WrongIndex, 17, "6"},
        {"index with a leading zero", replaceLine(good, 17, "05,5e-06,35,110"), Problem::WrongIndex, 17, "05"},
        {"300", replaceLine(good, 17, "5,5e-06,300,110"), Problem::BadSample, 17, "300"},
        {"-1", replaceLine(good, 17, "5,5e-06,35,-1"), Problem::BadSample, 17, "-1"},
        {"12a", replaceLine(good, 17, "5,5e-06,12a,110"), Problem::BadSample, 17, "12a"},
        {"sample with leading zeros", replaceLine(good, 17, "5,5e-06,035,110"), Problem::BadSample, 17, "035"},
        {"B value in a one-channel file", replaceLine(oneChannel, 17, "5,5e-06,35,110"), Problem::WrongFieldCount,
         17},
        {"time not a number", replaceLine(good, 17, "5,abc,35,110"), Problem::WrongTime, 17, "abc"},
        {"negative time", replaceLine(good, 17, "5,-5e-06,35,110"), Problem::WrongTime, 17, "-5e-06"},
        {"time far off", replaceLine(good, 17, "5,1e308,35,110"), Problem::WrongTime, 17, "1e308"},
        {"time with a flipped bit", replaceLine(good, 17, "5,5.000000000000001e-06,35,110"), Problem::WrongTime,
         17, "5.000000000000001e-06"},
        {"time in another form", replaceLine(good, 17, "5,0.000005,35,110"), Problem::WrongTime, 17, "0.000005"},
        {"a sample missing of a complete reply",
         replaceLine(replaceLine(good, 10, "# reply: 4101 of 4101 bytes"), 13, "1,1e-06,130,"),
         Problem::SamplesDisagreeWithReply, 10},
        {"a sample more than the reply counts", replaceLine(good, 13, "1,1e-06,130,9"),
         Problem::SamplesDisagreeWithReply, 10},
        {"a silent board's record with a threshold", replaceLine(good, 10, "# reply: 0 of 4101 bytes"),
         Problem::SamplesDisagreeWithReply, 10},
        {"BOM", "\xEF\xBB\xBF" + good, Problem::ByteOrderMark, 1},
        {"CRLF", replaceLine(good, 1, "# boardhost record\r"), Problem::CarriageReturn, 1},
        {"CR in a row", replaceLine(good, 17, "5,5e-06,35,110\r"), Problem::CarriageReturn, 17},
        {"a line too long", replaceLine(good, 17, "5,5e-06,35," + longLine), Problem::LineTooLong, 17},
        {"not a record", "a,b\n1,2\n", Problem::NotARecord, 1, "a,b"},
        {"empty", "", Problem::NotARecord, 1},
    };
    // The row cases above are typed out with these values. If the sample pattern of tarnelRecord
    // changes, this fails first, before cases that would then differ from the good file in more
    // than the one field.
    ASSERT_EQ(row17, "5,5e-06,35,110");
    for (const BadFile &bad : cases) {
        // Adds the case's name to every failure in this pass, as all cases share the same checks.
        SCOPED_TRACE(bad.name);
        const std::optional<RecordError> error = errorOf(bad.text, bad.expected);
        // Must be fatal: the checks below dereference the error, which is empty if the reader
        // accepted the file.
        ASSERT_TRUE(error) << "accepted";
        EXPECT_EQ(error->problem, bad.problem);
        EXPECT_EQ(error->line, bad.line);
        EXPECT_EQ(error->found, bad.found);
        // Text has no file name, so the path stays empty here; loadRecord is what adds it.
        EXPECT_TRUE(error->path.empty());
    }
}

TEST(RecordFile, ProblemsCarryTheDetailsTheirWordingNeeds)
{
    const std::string good = formatRecord(tarnelRecord(2));
    // Puts the four detail fields into one tuple, so each case is a single comparison. An accepted
    // text gives a marker that no real error has, which makes the failure readable.
    const auto details = [](const std::optional<RecordError> &e) {
        return e ? std::tuple(e->expected, e->subject, e->number, e->limit)
                 : std::tuple(std::string("(accepted)"), std::string(), 0LL, 0LL);
    };
    using Details = std::tuple<std::string, std::string, long long, long long>;
    EXPECT_EQ(details(errorOf(replaceLine(good, 7, ""))), (Details{"# edge: ", "", 0, 0}));
    EXPECT_EQ(details(errorOf(good, Board::Borvis)), (Details{"borvis", "tarnel", 0, 0}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 5, "# seconds_per_sample: 2e-06"))),
              (Details{"1e-06", "25us/Teil", 0, 0}));
    // For a header number, number and limit are the ends of the allowed range. It starts at -1
    // because a missing threshold is written so.
    EXPECT_EQ(details(errorOf(replaceLine(good, 9, "# threshold: 256"))), (Details{"", "threshold", -1, 255}));
    // Here number is the length the reply line names, 2051, and limit the one that two channels
    // need, 4101.
    EXPECT_EQ(details(errorOf(replaceLine(good, 10, "# reply: 2051 of 2051 bytes"))), (Details{"", "", 2051, 4101}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 10, "# reply: 4102 of 4101 bytes"))), (Details{"", "", 0, 4101}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 11, "index,time_s,A"))), (Details{"index,time_s,A,B", "", 0, 0}));
    // For rows and fields, number is how many there are and limit how many there should be: 2049
    // of 2050 rows here, and 3 of 4 fields two lines below.
    EXPECT_EQ(details(errorOf(replaceLine(good, 2061, ""))), (Details{"", "", 2049, 2050}));
    EXPECT_EQ(details(errorOf(good + "2050,0.00205,1,1\n")), (Details{"", "", 0, 2050}));
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5,5e-06,35"))), (Details{"", "", 3, 4}));
    // For a wrong index, number is the index that belongs there, 5. The 6 that was read is in
    // `found`.
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "6,5e-06,35,110"))), (Details{"", "", 5, 0}));
    // 5e-6 is the same time but not the writer's spelling, so it is refused, with the right form
    // in `expected`.
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5,5e-6,35,110"))), (Details{"5e-06", "", 5, 0}));
    // The threshold and all 4100 samples make 4101 values, while the reply line still counts 4100.
    EXPECT_EQ(details(errorOf(replaceLine(good, 13, "1,1e-06,130,9"))), (Details{"", "", 4101, 4100}));
    // The line is 2 + 5000 = 5002 bytes long, and the limit is kMaxLineBytes. Length is judged
    // before the fields are, so this is not reported as a bad time.
    EXPECT_EQ(details(errorOf(replaceLine(good, 17, "5," + std::string(5000, '1')))), (Details{"", "", 5002, 4096}));
    EXPECT_EQ(details(errorOf("x\n")), (Details{"# boardhost record", "", 0, 0}));
}

TEST(RecordFile, ALongLineIsRefusedAtOnceAndOnlyItsStartIsKept)
{
    // One line of a megabyte, as a file that is no record may hold.
    const std::string megabyte(1'000'000, 'x');
    // The text is no record either, but the length is checked before the first line is compared,
    // hence LineTooLong and not NotARecord. The error gives the full length as a number and none
    // of the text.
    const std::optional<RecordError> atFirst = errorOf(megabyte);
    ASSERT_TRUE(atFirst);
    EXPECT_EQ(atFirst->problem, Problem::LineTooLong);
    EXPECT_EQ(atFirst->number, 1'000'000);
    EXPECT_TRUE(atFirst->found.empty());

    // A long value in a header: what is kept of it is enough for any quote, no more.
    const std::string header = "# boardhost record\n# board: " + std::string(4000, 'z') + "\n";
    // At 4009 bytes the board line stays under kMaxLineBytes, so it is read and refused for its
    // value. Of the 4000 letters the error keeps 244.
    const std::optional<RecordError> board = errorOf(header);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->problem, Problem::UnknownBoard);
    EXPECT_EQ(board->found, std::string(244, 'z'));
}

TEST_F(TempDir, OpeningNamesTheFileWithItsProblem)
{
    const fs::path big = m_dir / "big.csv";
    // A good record with 2 MiB behind it, so the size must be what refuses it. The stream is a
    // temporary and closes at the end of the statement, so the file is complete before its size is
    // taken. Binary mode keeps Windows from turning LF into CR LF, which the reader would refuse.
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
        const std::optional<RecordError> error = errorOfFile(c.file, Board::Tarnel);
        ASSERT_TRUE(error) << "accepted";
        // The path must be the one that was asked for, whether the failure came on opening, on the
        // size check or in the parser.
        EXPECT_EQ(error->path, c.file);
        EXPECT_EQ(error->problem, c.problem);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->number, c.number);
        // Error codes are equal only when value and category both match, so the reader has to
        // report its reasons in the generic category that make_error_code uses here.
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(RecordFile, AStreamIsReadAsAFileIsAndRefusedWhenItGoesOnPastTheLimit)
{
    std::istringstream good(formatRecord(borvisRecord()));
    EXPECT_EQ(readRecord(good, Board::Borvis), borvisRecord());
    // The filler alone is as long as the limit, so the record in front takes the stream over it.
    // The good beginning must not be enough for the stream to be accepted.
    std::istringstream endless(formatRecord(borvisRecord()) + std::string(kMaxFileBytes, '#'));
    try {
        readRecord(endless);
        // FAIL ends the test by returning, not by throwing, so the catch below does not see it.
        FAIL() << "accepted";
    } catch (const RecordError &error) {
        EXPECT_EQ(error.problem, Problem::StreamTooLarge);
        EXPECT_EQ(error.limit, (long long)kMaxFileBytes);
    }
}

TEST_F(TempDir, SaveReplacesAnExistingFile)
{
    const fs::path file = m_dir / "rec.csv";
    // Longer content replaces shorter here, and loading it back strictly shows that nothing of the
    // old text remains.
    std::ofstream(file) << "old";
    saveRecord(file, tarnelRecord(1));
    EXPECT_EQ(loadRecord(file), tarnelRecord(1));
    // One entry means that the save used the same name and left no temporary file beside it.
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(TempDir, SaveIntoAFolderThatCannotBeWrittenNamesPathAndReasonAndLeavesNothing)
{
    // A regular file in place of the folder: refused even for root, unlike permissions.
    const fs::path notAFolder = m_dir / "plain";
    std::ofstream(notAFolder) << "x";
    // Three ways a target can fail: its parent is a file, its parent does not exist, or the target
    // is itself a folder. The system's wording for the first differs between platforms.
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
            // Not fatal, so the remaining targets are still tried.
            ADD_FAILURE() << target << " saved";
        } catch (const files::FileError &error) {
            // The error must name the file the caller asked for, not a temporary one used on the
            // way.
            EXPECT_EQ(error.path(), target);
            EXPECT_EQ(error.reason(), reason);
        }
        // Checked after each target: the plain file is still the only entry, so a failed save has
        // neither left a temporary file nor created the missing folder.
        EXPECT_EQ(entries(), std::vector<fs::path>{notAFolder}) << target;
    }
}
