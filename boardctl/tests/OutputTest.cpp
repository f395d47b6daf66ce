// The file names of the --out pattern, the row log that grows row by row, and the
// measurement rows.
#include "MeasureRows.h"
#include "OutputFiles.h"
#include "TempFolder.h"

#include "FileError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

using namespace boardctl;
namespace fs = std::filesystem;
using namespace std::chrono;

const record::Timestamp kCaptured = sys_days(year(2026) / 12 / 16) + 14h + 55min + 2s + 123ms;

TEST(OutputTest, ExpandsNumberAndTimeInThePattern)
{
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
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

using RowLogTest = TempFolderTest;

TEST_F(RowLogTest, RowsAreInTheFileAsTheyComeAndALogIsContinued)
{
    const fs::path target = m_dir / "log.csv";
    {
        RowLog log(target.string(), "time,x");
        EXPECT_EQ(readFile(target), "time,x\n");
        log.write("1,2");
        EXPECT_EQ(readFile(target), "time,x\n1,2\n");
    }
    RowLog(target.string(), "time,x").write("3,4");
    EXPECT_EQ(readFile(target), "time,x\n1,2\n3,4\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"log.csv"});
}

TEST_F(RowLogTest, AnotherFileOrAnUnwritableOneIsRefusedBeforeAndAtTheStart)
{
    std::ofstream(m_dir / "other.csv") << "time,y\n1,2\n";
    for (const fs::path &refused : {m_dir / "other.csv", m_dir / "missing" / "log.csv", m_dir}) {
        EXPECT_THROW(RowLog::check(refused.string(), "time,x"), files::FileError) << refused;
        EXPECT_THROW(RowLog(refused.string(), "time,x"), files::FileError) << refused;
    }
    EXPECT_EQ(readFile(m_dir / "other.csv"), "time,y\n1,2\n");
    EXPECT_NO_THROW(RowLog::check("", "time,x")) << "standard output";
}

record::Record sineRecord(int periodSamples, double secondsPerSample)
{
    record::Record r;
    r.captured = kCaptured;
    r.secondsPerSample = secondsPerSample;
    for (int i = 0; i < 2050; ++i)
        r.a.push_back(int(std::lround(128 + 100 * std::sin(2 * std::numbers::pi * i / periodSamples))));
    return r;
}

TEST(MeasureRowsTest, RowsHoldTheMeasurementsOfEachChannel)
{
    EXPECT_EQ(measureHeader(false), "time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz");
    EXPECT_EQ(measureHeader(true), "time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz,"
                                   "b_min,b_max,b_pp,b_mean,b_period_s,b_frequency_hz");

    // A sine of 125 samples at 1 us: 8 kHz. Channel B missing, then all no-data, then flat.
    record::Record r = sineRecord(125, 1e-6);
    const auto fields = [](const std::string &row) {
        std::vector<std::string> out;
        std::stringstream in(row);
        for (std::string field; std::getline(in, field, ',');)
            out.push_back(field);
        if (!row.empty() && row.back() == ',')
            out.push_back("");
        return out;
    };
    std::vector<std::string> row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(row[0], "2026-12-16T14:55:02.123Z");
    EXPECT_EQ(row[1], "28");
    EXPECT_EQ(row[2], "228");
    EXPECT_EQ(row[3], "200");
    EXPECT_NEAR(std::stod(row[5]), 125e-6, 1e-7);
    EXPECT_NEAR(std::stod(row[6]), 8000, 10);
    for (int i = 7; i < 13; ++i)
        EXPECT_EQ(row[i], "") << "B field " << i;

    r.b.assign(2050, record::kNoData);
    row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(row[7], "");

    r.b.assign(2050, 77);
    row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(row[7], "77");
    EXPECT_EQ(row[9], "0");
    EXPECT_EQ(row[10], "77");
    EXPECT_EQ(row[11], "") << "a constant has no period";
    EXPECT_EQ(row[12], "");
}

} // namespace
