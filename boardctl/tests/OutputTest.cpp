// The file names of the --out pattern and the row log that grows row by row.
#include "boardctl/OutputFiles.h"
#include "files/FileError.h"
#include "files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace boardctl;
namespace fs = std::filesystem;
using namespace std::chrono;

// The expected names spell this instant as 20261216T145502.123Z; the single-digit second shows the
// padding to two digits.
const record::Timestamp kCaptured = sys_days(year(2026) / 12 / 16) + 14h + 55min + 2s + 123ms;

TEST(OutputTest, ExpandsNumberAndTimeInThePattern)
{
    // The number is padded to six digits but not cut: 1 gives 000001, while 1234567 keeps all
    // seven. A placeholder may occur twice, and an unknown or unclosed brace stays as written.
    const struct {
        const char *pattern;
        int number;
        const char *name;
    } cases[] = {
        {"r{n}.csv", 1, "r000001.csv"},
        {"r{n}.csv", 1234567, "r1234567.csv"},
        {"t-{time}.csv", 7, "t-20261216T145502.123Z.csv"},
        {"{n}/{n}-{time}", 42, "000042/000042-20261216T145502.123Z"},
        {"plain.csv", 3, "plain.csv"},
        {"{x}{n", 3, "{x}{n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandPattern(c.pattern, c.number, kCaptured), c.name) << c.pattern;
}

std::string readFile(const fs::path &path)
{
    std::ostringstream text;
    // Binary mode leaves line ends as they are. A missing file reads as an empty string, just like
    // an empty one.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

using RowLogTest = TempFolderTest;

TEST_F(RowLogTest, RowsAreInTheFileAsTheyComeAndALogIsContinued)
{
    const fs::path target = m_dir / "log.csv";
    {
        RowLog log(target.string(), "time,x");
        // The log is still open here, so the header and each row must reach the file without
        // waiting for the destructor.
        EXPECT_EQ(readFile(target), "time,x\n");
        log.write("1,2");
        EXPECT_EQ(readFile(target), "time,x\n1,2\n");
    }
    // The same header is found in the file, so the row is appended and the header is not written
    // again.
    RowLog(target.string(), "time,x").write("3,4");
    EXPECT_EQ(readFile(target), "time,x\n1,2\n3,4\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"log.csv"});
}

TEST_F(RowLogTest, AnotherFileOrAnUnwritableOneIsRefusedBeforeAndAtTheStart)
{
    std::ofstream(m_dir / "other.csv", std::ios::binary) << "time,y\n1,2\n";
    // A different header, a missing parent folder and a folder as the target are each refused.
    for (const fs::path &refused : {m_dir / "other.csv", m_dir / "missing" / "log.csv", m_dir}) {
        EXPECT_THROW(RowLog::check(refused.string(), "time,x"), files::FileError) << refused;
        EXPECT_THROW(RowLog(refused.string(), "time,x"), files::FileError) << refused;
    }
    // Neither the check nor the constructor may have touched the foreign file.
    EXPECT_EQ(readFile(m_dir / "other.csv"), "time,y\n1,2\n");
    EXPECT_NO_THROW(RowLog::check("", "time,x")) << "standard output";
}

} // namespace
