// The panel's log file: rows readable whole while it is written, only whole replies
// logged, an existing log continued and another file or another writer's log refused, the file a chosen name
// leads to, and a full disk that stops the log with its reason while every earlier row
// stays.
#include "pendra/core/FileProblemText.h"
#include "pendra/core/LogFileName.h"
#include "pendra/core/ReadingsCsv.h"
#include "pendra/core/ReadingsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace {

using namespace std::chrono_literals;
using pendra::PollReadings;
using pendra::ReadingsLog;
using pendra::Timestamp;
namespace fs = std::filesystem;

const Timestamp kStart = Timestamp(std::chrono::sys_days(std::chrono::year(2026) / 12 / 16)) + 14h;
const std::string kHeader = pendra::kReadingsHeader;

PollReadings whole(int wordA, int din)
{
    PollReadings readings;
    readings.words = {wordA, 0, 512, 0};
    readings.digitalInputs = din;
    readings.answers = PollReadings::kAnswers;
    return readings;
}

std::string row(Timestamp time, int wordA, int din)
{
    return pendra::readingsRow(time, {wordA, 0, 512, 0}, din);
}

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ReadingsLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto *test = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::path(testing::TempDir()) / ("pendra-log-" + std::string(test->name()) + "-" + std::to_string(std::random_device()()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(ReadingsLogTest, RowsAreThereWholeAsTheyAreTakenAndOnlyForWholeReplies)
{
    const fs::path path = m_dir / "varo.csv";
    auto log = std::make_unique<ReadingsLog>(path);
    EXPECT_EQ(log->pathText(), path.string());
    EXPECT_EQ(contents(path), kHeader + "\n");

    PollReadings missing;                    // no answer at all
    PollReadings shortReply = whole(767, 0);
    shortReply.answers = 3;
    PollReadings tooLong = whole(5, 5);
    tooLong.moreFollowed = true;

    std::string expected = kHeader + "\n";
    const struct {
        PollReadings readings;
        bool logged;
    } polls[] = {{whole(1023, 5), true}, {missing, false}, {shortReply, false}, {tooLong, false}, {whole(0, 128), true}};
    Timestamp time = kStart;
    for (const auto &poll : polls) {
        EXPECT_EQ(log->add(time, poll.readings), std::nullopt);
        if (poll.logged)
            expected += row(time, poll.readings.words[0], poll.readings.digitalInputs) + "\n";
        // Read by another reader while the log is open, right after the poll.
        EXPECT_EQ(contents(path), expected);
        time += 500ms;
    }
    EXPECT_EQ(row(kStart, 1023, 5), "2026-12-16T14:00:00.000Z,1023,0,512,0,5.115,0,2.56,0,5");
}

TEST_F(ReadingsLogTest, AnExistingLogIsContinuedAndAnyOtherFileRefused)
{
    const std::string earlier = kHeader + "\n" + row(kStart, 1, 1) + "\n";
    struct Case {
        const char *name;
        std::string before;   // the file's content; "/" makes it a folder
        std::string after;    // after one more row; empty: refused
        std::string reason;
        bool held = false;    // another writer has the file open as its log
    };
    const std::string next = row(kStart + 1s, 2, 2) + "\n";
    const Case cases[] = {
        {"empty file", "", kHeader + "\n" + next, ""},
        {"a log of ours", earlier, earlier + next, ""},
        {"a half row a crash left", earlier + "2026-12-16T14:00:00.500Z,3,0,5", earlier + next, ""},
        {"another CSV", "time,a_min,a_max\n1,2,3\n", "",
         "it holds other data than this log (its first line is not \"" + kHeader + "\")"},
        {"a folder", "/", "", "Is a directory"},
        {"a log another program is writing", earlier, "", "another program is writing it", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / (std::string(c.name) + ".csv");
        if (c.before == "/")
            fs::create_directory(path);
        else
            write(path, c.before);
        std::optional<files::AppendFile> otherWriter;
        if (c.held)
            otherWriter.emplace(path, kHeader);
        if (c.after.empty()) {
            try {
                ReadingsLog log(path);
                ADD_FAILURE() << "opened";
            } catch (const files::FileError &error) {
                EXPECT_EQ(pendra::fileProblemText(error), c.reason);
            }
            if (c.before != "/") {
                EXPECT_EQ(contents(path), c.before) << "a refused file stays as it was";
            }
            continue;
        }
        auto log = std::make_unique<ReadingsLog>(path);
        EXPECT_EQ(log->add(kStart + 1s, whole(2, 2)), std::nullopt);
        EXPECT_EQ(contents(path), c.after);
    }
}

#ifndef _WIN32
// Whatever exists is taken as named, so that a device, a FIFO or a log without a suffix is
// written and not some new file beside it; only a new name without a suffix gets ".csv".
TEST_F(ReadingsLogTest, TheLogFileIsTheChosenNameUnlessThatIsANewPlainName)
{
    write(m_dir / "log-without-suffix", kHeader + "\n");
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(m_dir / "nowhere", m_dir / "dangling");
    const struct {
        fs::path chosen;
        fs::path logged;
    } cases[] = {
        {"/dev/full", "/dev/full"},
        {m_dir / "fifo", m_dir / "fifo"},
        {m_dir / "log-without-suffix", m_dir / "log-without-suffix"},
        {m_dir / "dangling", m_dir / "dangling"},
        {m_dir / "new", m_dir / "new.csv"},
        {m_dir / "new.txt", m_dir / "new.txt"},
        {m_dir / "new.CSV", m_dir / "new.CSV"},
        {m_dir / "missing-folder" / "new", m_dir / "missing-folder" / "new.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.string());
        EXPECT_EQ(pendra::logFilePath(c.chosen), c.logged);
    }
}

// The file size limit stands in for a full disk: writes beyond it fail as on a full one,
// and the row that crosses it goes out in part first.
TEST_F(ReadingsLogTest, AFullDiskStopsTheLogWithItsReasonAndKeepsEveryEarlierRow)
{
    const fs::path path = m_dir / "full.csv";
    auto log = std::make_unique<ReadingsLog>(path);
    const std::string first = kHeader + "\n" + row(kStart, 1023, 1) + "\n" + row(kStart + 500ms, 1023, 2) + "\n";
    ASSERT_EQ(log->add(kStart, whole(1023, 1)), std::nullopt);
    ASSERT_EQ(log->add(kStart + 500ms, whole(1023, 2)), std::nullopt);
    ASSERT_EQ(contents(path), first);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = first.size() + 20;   // the next row fits only in part
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const auto failure = log->add(kStart + 1s, whole(1023, 3));
    const auto afterFailure = log->add(kStart + 1500ms, whole(1023, 4));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "cannot write " + path.string() + ": File too large");
    EXPECT_EQ(afterFailure, std::nullopt) << "one failure, one message";
    EXPECT_EQ(contents(path), first);
    // Nothing more goes in once the disk has room again: the log has stopped.
    EXPECT_EQ(log->add(kStart + 2s, whole(1023, 5)), std::nullopt);
    EXPECT_EQ(contents(path), first);
}
#endif

} // namespace
