// The record file: exact text, round trips per board and channel mode, the table of files
// the reader refuses with their line, and the atomic save.
#include "RecordFile.h"
#include "Timebases.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace record;

namespace {

Timestamp stamp()
{
    using namespace std::chrono;
    return Timestamp(sys_days(year(2026) / 12 / 16)) + hours(14) + minutes(55) + seconds(2)
           + milliseconds(123);
}

Record tarnelRecord(int channels)
{
    Record r;
    r.board = Board::Tarnel;
    r.captured = stamp();
    r.timebase = "25us/Teil";
    r.secondsPerSample = 1e-6;
    r.channels = channels;
    r.threshold = 128;
    r.reply = {expectedReplyBytes(Board::Tarnel, channels),
               expectedReplyBytes(Board::Tarnel, channels), false};
    for (int i = 0; i < rowCount(Board::Tarnel); ++i) {
        r.a.push_back((i * 7) % 256);
        if (channels == 2)
            r.b.push_back((i * 13 + 45) % 256);
    }
    r.a[0] = 128;
    if (channels == 2)
        r.b[0] = 45;
    r.a[1] = 130;
    if (channels == 2)
        r.b[1] = kNoData;
    return r;
}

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
    r.reply = {600, 903, false};
    for (int i = 0; i < rowCount(Board::Borvis); ++i) {
        r.a.push_back(i < 300 ? i % 256 : kNoData);
        r.b.push_back(i < 150 ? 255 - i % 256 : kNoData);
    }
    return r;
}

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

std::string errorOf(const std::string &text, std::optional<Board> expected = std::nullopt)
{
    try {
        parseRecord(text, expected);
    } catch (const RecordError &error) {
        return error.what();
    }
    return "(accepted)";
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
                / ("record_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                   + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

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
              "# reply: 4101 of 4101 bytes\n"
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
    EXPECT_EQ(lineOf(text, 9), "# head: -1");
    EXPECT_EQ(lineOf(text, 10), "# reply: 600 of 903 bytes");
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
            double time = -1;
            std::from_chars(row.data() + first + 1, row.data() + second, time);
            ASSERT_EQ(time, sampleTime(r.board, timebase, i)) << row;
            // The product differs from the nearest double by at most one unit in the last place.
            ASSERT_NEAR(time, i * r.secondsPerSample, 1e-15 * time) << row;
        }
    }
    EXPECT_EQ(lineOf(formatRecord(tarnelRecord(2)), 17).substr(0, 8), "5,5e-06,");
    EXPECT_EQ(lineOf(formatRecord(borvisRecord()), 12 + 3).substr(0, 8), "3,0.001,");
}

TEST(RecordFile, ReplyLineCarriesTheMoreFollowedVerdict)
{
    Record r = tarnelRecord(2);
    r.reply.moreFollowed = true;
    const std::string text = formatRecord(r);
    EXPECT_EQ(lineOf(text, 10), "# reply: 4101 of 4101 bytes, more followed");
    EXPECT_EQ(parseRecord(text).reply, (Reply{4101, 4101, true}));
    EXPECT_EQ(parseRecord(replaceLine(text, 10, "# reply: 100 of 4101 bytes")).reply,
              (Reply{100, 4101, false}));
}

class RoundTrip : public TempDir, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, SavedAndOpenedRecordIsEqual)
{
    const Record r = GetParam() == 0 ? borvisRecord() : tarnelRecord(GetParam());
    EXPECT_EQ(parseRecord(formatRecord(r)), r);
    const fs::path file = m_dir / "rec.csv";
    saveRecord(file, r);
    EXPECT_EQ(loadRecord(file, r.board), r);
    EXPECT_EQ(entries().size(), 1u) << "no temporary file stays behind";
}

// 0: borvis; 1 and 2: tarnel with one or two channels.
INSTANTIATE_TEST_SUITE_P(BoardsAndChannelModes, RoundTrip, ::testing::Values(0, 1, 2));

struct BadFile {
    const char *name;
    std::string text;
    std::string error;
    std::optional<Board> expected = std::nullopt;
};

TEST(RecordFile, StrictReaderRefusesEachBadFileWithItsLine)
{
    const std::string good = formatRecord(tarnelRecord(2));
    const std::string oneChannel = formatRecord(tarnelRecord(1));
    const std::string row17 = lineOf(good, 17);   // "5,5e-06,35,110"
    const std::vector<BadFile> cases = {
        {"missing key", replaceLine(good, 7, ""),
         "Zeile 7: '# edge: …' erwartet, '# channels: 2' gefunden"},
        {"unknown board", replaceLine(good, 2, "# board: zora"),
         "Zeile 2: unbekanntes Board 'zora'"},
        {"other board", good, "Zeile 2: Aufnahme von tarnel, nicht von borvis", Board::Borvis},
        {"unknown timebase", replaceLine(good, 4, "# timebase: 3us/Teil"),
         "Zeile 4: unbekannte Zeitbasis '3us/Teil'"},
        {"time per sample off the timebase", replaceLine(good, 5, "# seconds_per_sample: 2e-06"),
         "Zeile 5: '2e-06' passt nicht zur Zeitbasis 25us/Teil (1e-06 erwartet)"},
        {"bad captured time", replaceLine(good, 3, "# captured: 2026-13-16T14:55:02.123Z"),
         "Zeile 3: '2026-13-16T14:55:02.123Z' ist keine UTC-Zeit (JJJJ-MM-TTThh:mm:ss.sssZ)"},
        {"reply of another length", replaceLine(good, 10, "# reply: 2051 of 2051 bytes"),
         "Zeile 10: Antwortlänge 2051 passt nicht, 4101 erwartet"},
        {"wrong column row", replaceLine(good, 11, "index,time_s,A"),
         "Zeile 11: Spaltenzeile 'index,time_s,A,B' erwartet, 'index,time_s,A' gefunden"},
        {"2049 rows", replaceLine(good, 2061, ""),
         "Zeile 2061: 2050 Datenzeilen erwartet, nur 2049 gefunden"},
        {"2051 rows", good + "2050,0.00205,1,1\n", "Zeile 2062: mehr als 2050 Datenzeilen"},
        {"index out of order", replaceLine(good, 17, "6,5e-06,35,110"),
         "Zeile 17: Index 5 erwartet, '6' gefunden"},
        {"300", replaceLine(good, 17, "5,5e-06,300,110"),
         "Zeile 17: '300' ist kein Abtastwert (0 bis 255)"},
        {"-1", replaceLine(good, 17, "5,5e-06,35,-1"),
         "Zeile 17: '-1' ist kein Abtastwert (0 bis 255)"},
        {"12a", replaceLine(good, 17, "5,5e-06,12a,110"),
         "Zeile 17: '12a' ist kein Abtastwert (0 bis 255)"},
        {"B value in a one-channel file", replaceLine(oneChannel, 17, "5,5e-06,35,110"),
         "Zeile 17: 3 Felder erwartet, 4 gefunden"},
        {"time not a number", replaceLine(good, 17, "5,abc,35,110"),
         "Zeile 17: 'abc' ist keine Zeit in Sekunden"},
        {"BOM", "\xEF\xBB\xBF" + good,
         "Zeile 1: Byte-Order-Mark am Dateianfang (UTF-8 ohne BOM erwartet)"},
        {"CRLF", replaceLine(good, 1, "# boardhost record\r"),
         "Zeile 1: Zeilenende CR LF oder CR (nur LF erwartet)"},
        {"not a record", "a,b\n1,2\n", "Zeile 1: '# boardhost record' erwartet: keine Aufnahme"},
        {"empty", "", "Zeile 1: '# boardhost record' erwartet: keine Aufnahme"},
    };
    ASSERT_EQ(row17, "5,5e-06,35,110");
    for (const BadFile &bad : cases)
        EXPECT_EQ(errorOf(bad.text, bad.expected), bad.error) << bad.name;
}

TEST_F(TempDir, FileOverOneMebibyteIsRefusedBeforeReading)
{
    const fs::path file = m_dir / "big.csv";
    std::ofstream(file, std::ios::binary) << formatRecord(tarnelRecord(2)) << std::string(2 * 1024 * 1024, '#');
    try {
        loadRecord(file);
        FAIL() << "accepted";
    } catch (const RecordError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Öffnen von '" + file.string()
                      + "' fehlgeschlagen: Datei ist größer als 1 MiB ("
                      + std::to_string(fs::file_size(file)) + " Bytes)");
    }
}

TEST_F(TempDir, LineErrorOfAFileNamesPathAndLine)
{
    const fs::path file = m_dir / "bad.csv";
    std::ofstream(file, std::ios::binary) << replaceLine(formatRecord(tarnelRecord(2)), 17, "5,5e-06,300,110");
    try {
        loadRecord(file, Board::Tarnel);
        FAIL() << "accepted";
    } catch (const RecordError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Öffnen von '" + file.string()
                      + "' fehlgeschlagen: Zeile 17: '300' ist kein Abtastwert (0 bis 255)");
    }
}

TEST_F(TempDir, SaveReplacesAnExistingFile)
{
    const fs::path file = m_dir / "rec.csv";
    std::ofstream(file) << "old";
    saveRecord(file, tarnelRecord(1));
    EXPECT_EQ(loadRecord(file), tarnelRecord(1));
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(TempDir, SaveIntoAFolderThatCannotBeWrittenNamesPathAndReasonAndLeavesNothing)
{
    // A regular file in place of the folder: refused even for root, unlike permissions.
    const fs::path notAFolder = m_dir / "plain";
    std::ofstream(notAFolder) << "x";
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
        } catch (const RecordError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "Speichern von '" + target.string() + "' fehlgeschlagen: " + reason);
        }
        EXPECT_EQ(entries(), std::vector<fs::path>{notAFolder}) << target;
    }
}

TEST_F(TempDir, OpeningAMissingFileNamesPathAndReason)
{
    const fs::path file = m_dir / "none.csv";
    try {
        loadRecord(file);
        FAIL() << "accepted";
    } catch (const RecordError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Öffnen von '" + file.string() + "' fehlgeschlagen: No such file or directory");
    }
}
