// The append writer of logs: the header of a new log, each line in the file as soon as it
// is written, a log continued or another file refused, links, FIFOs and devices, one
// writer at a time, and a line that does not fit taken back so that the lines before it
// stay whole.
#include "files/AppendFile.h"
#include "files/FileError.h"
#include "files/testing/FileTesting.h"
#include "files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using files::AppendFile;
using files::FileError;
using AppendFileTest = TempFolderTest;

constexpr const char *kHeader = "time,x";

TEST_F(AppendFileTest, NewLogHasItsHeaderAndEveryLineOnceItIsWritten)
{
    const fs::path file = m_dir / "log.csv";
    AppendFile log(file, kHeader);
    EXPECT_EQ(contentOf(file), "time,x\n");
    log.appendLine("1,2");
    EXPECT_EQ(contentOf(file), "time,x\n1,2\n") << "there while the log is open";
    log.appendLine("3,4");
    EXPECT_EQ(contentOf(file), "time,x\n1,2\n3,4\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"log.csv"});
}

TEST_F(AppendFileTest, ExistingFileIsContinuedUnderTheSameHeaderOnly)
{
    const struct {
        const char *name;
        std::string before;
        std::optional<std::string> after;   // after one line "5,6"; nothing: refused as it was
    } cases[] = {
        {"the same log", "time,x\n1,2\n", "time,x\n1,2\n5,6\n"},
        {"an empty file", "", "time,x\n5,6\n"},
        {"a last line cut short", "time,x\n1,2\n3,", "time,x\n1,2\n5,6\n"},
        {"a header cut short", "time,x", std::nullopt},
        {"another header", "time,y\n1,2\n", std::nullopt},
        {"the header as a prefix", "time,xy\n", std::nullopt},
        {"a record", "# boardhost record\n", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_dir / "log.csv";
        writeText(file, c.before);
        if (c.after) {
            EXPECT_NO_THROW(AppendFile::check(file, kHeader));
            AppendFile(file, kHeader).appendLine("5,6");
            EXPECT_EQ(contentOf(file), *c.after);
        } else {
            for (const auto &attempt : std::vector<std::function<void()>>{
                     [&] { AppendFile::check(file, kHeader); }, [&] { AppendFile log(file, kHeader); }})
                EXPECT_EQ(errorOf(attempt).kind(), FileError::Kind::OtherLog);
            EXPECT_EQ(contentOf(file), c.before);
        }
    }
}

TEST_F(AppendFileTest, LinksAreFollowedAndFifosAndDevicesWrittenInto)
{
    writeText(m_dir / "real.csv", "time,x\n1,2\n");
    fs::create_symlink("real.csv", m_dir / "link.csv");
    AppendFile(m_dir / "link.csv", kHeader).appendLine("3,4");
    EXPECT_EQ(contentOf(m_dir / "real.csv"), "time,x\n1,2\n3,4\n");
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.csv"));

    const fs::path fifo = m_dir / "fifo";
    makeFifo(fifo);
    std::string received;
    std::thread reader([&] { received = contentOf(fifo); });
    {
        AppendFile log(fifo, kHeader);
        log.appendLine("5,6");
    }
    reader.join();
    EXPECT_EQ(received, "time,x\n5,6\n");
    // A window's log asks not to wait for a reader that is not there.
    EXPECT_EQ(errorOf([&] { AppendFile log(fifo, kHeader, files::FifoOpen::FailWithoutReader); }).code().value(),
              ENXIO);

    const fs::path device = m_dir / "null";
    makeNullDevice(device);
    EXPECT_NO_THROW(AppendFile::check(device, kHeader));
    AppendFile(device, kHeader).appendLine("7,8");
    EXPECT_TRUE(fs::is_character_file(device));

    fs::create_directory(m_dir / "folder");
    for (const fs::path &refused : {m_dir / "folder", m_dir / "missing" / "log.csv"}) {
        const int expected = refused == m_dir / "folder" ? EISDIR : ENOENT;
        EXPECT_EQ(errorOf([&] { AppendFile::check(refused, kHeader); }).code().value(), expected) << refused;
        EXPECT_EQ(errorOf([&] { AppendFile log(refused, kHeader); }).code().value(), expected) << refused;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "folder", "link.csv", "null", "real.csv"}));
}

TEST_F(AppendFileTest, ALogHasOneWriterAtATimeAndTheSecondIsRefusedUntouched)
{
    const fs::path file = m_dir / "log.csv";
    writeText(file, "time,x\n1,2\n3,");   // a last line cut short, which an open cuts back
    std::optional<AppendFile> first(std::in_place, file, kHeader);
    first->appendLine("5,6");
    // Through another name of the same file too: the lock is the file's.
    fs::create_symlink("log.csv", m_dir / "link.csv");
    for (const fs::path &name : {file, m_dir / "link.csv"}) {
        for (const auto &attempt : std::vector<std::function<void()>>{
                 [&] { AppendFile::check(name, kHeader); }, [&] { AppendFile second(name, kHeader); }}) {
            const FileError error = errorOf(attempt);
            EXPECT_EQ(error.path(), name);
            EXPECT_EQ(error.code(), files::inUseError());
            EXPECT_EQ(error.reason(), "another program is writing it");
        }
    }
    first->appendLine("7,8");
    EXPECT_EQ(contentOf(file), "time,x\n1,2\n5,6\n7,8\n") << "the refused writer changed nothing";

    first.reset();
    EXPECT_NO_THROW(AppendFile::check(file, kHeader));
    AppendFile(file, kHeader).appendLine("9,10");
    EXPECT_EQ(contentOf(file), "time,x\n1,2\n5,6\n7,8\n9,10\n");
}

// The process may make no file beyond `bytes` while it lives, as if the disk were full
// there: a write that crosses the limit is cut short, the next one fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int);
};

TEST_F(AppendFileTest, ALineThatDoesNotFitIsTakenBackAndTheLinesBeforeItStay)
{
    const fs::path file = m_dir / "log.csv";
    std::vector<std::string> written;
    std::optional<FileError> failure;
    {
        const FileSizeLimit full(100);
        AppendFile log(file, kHeader);
        for (int i = 0; i < 100 && !failure; ++i) {
            const std::string line = std::to_string(1000 + i) + ",abcdefghij";
            try {
                log.appendLine(line);
                written.push_back(line);
            } catch (const FileError &error) {
                failure = error;
            }
        }
    }
    ASSERT_TRUE(failure) << "the limit was never reached";
    EXPECT_EQ(failure->path(), file);
    EXPECT_EQ(failure->code(), std::error_code(EFBIG, std::generic_category()));
    // 7 bytes of header, then lines of 16: five fit into 100 bytes, the sixth is cut at 100.
    ASSERT_EQ(written.size(), 5u);
    std::string expected = "time,x\n";
    for (const std::string &line : written)
        expected += line + "\n";
    EXPECT_EQ(contentOf(file), expected);
}

} // namespace
