// The History chart's lines: polls merged into pixel columns with their extremes, strokes
// for columns whose polls differ, Din's bits as steps in their lanes, and breaks at gaps.
#include "pendra/display/HistoryLines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using pendra::ChartLine;
using pendra::HistoryColumn;
using pendra::Timestamp;

const Timestamp kStart = Timestamp(std::chrono::sys_days(std::chrono::year(2026) / 12 / 16)) + 14h;

HistoryColumn poll(Timestamp time, std::uint16_t word, std::uint8_t din)
{
    return {time, time, 1, false, {word, 0, 0, 0}, {word, 0, 0, 0}, din, din, {time, {word, 0, 0, 0}, din}};
}

HistoryColumn gapAt(Timestamp time)
{
    HistoryColumn gap;
    gap.start = gap.end = time;
    gap.gap = true;
    return gap;
}

// (x - x of kStart, y) pairs, NaN as -1 in y.
std::vector<std::pair<double, double>> points(const ChartLine &line)
{
    std::vector<std::pair<double, double>> result;
    for (std::size_t i = 0; i < line.x.size(); ++i)
        result.emplace_back(line.x[i] - pendra::chartSeconds(kStart), std::isnan(line.y[i]) ? -1 : line.y[i]);
    return result;
}

TEST(HistoryLinesTest, PollsMergeIntoPixelColumnsWithTheirExtremesAndGaps)
{
    // 10 polls a second apart into 5 columns over 10 s: two polls each.
    std::vector<HistoryColumn> view;
    for (int n = 0; n < 10; ++n)
        view.push_back(poll(kStart + n * 1s, std::uint16_t(n * 100), std::uint8_t(n)));
    view[7] = gapAt(kStart + 7s);
    const auto merged = pendra::mergeIntoPixels(view, kStart, kStart + 10s, 5);
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_EQ(merged[0].polls, 2);
    EXPECT_EQ(merged[0].low[0], 0);
    EXPECT_EQ(merged[0].high[0], 100);
    EXPECT_EQ(merged[0].dinAll, 0);
    EXPECT_EQ(merged[0].dinAny, 1);
    EXPECT_EQ(merged[0].last.time, kStart + 1s);
    EXPECT_EQ(merged[2].low[0], 400);
    EXPECT_EQ(merged[2].high[0], 500);
    EXPECT_EQ(merged[2].dinAll, 4);
    EXPECT_EQ(merged[2].dinAny, 5);
    // A missing reply is not hidden by a whole one beside it.
    EXPECT_TRUE(merged[3].gap);
    EXPECT_EQ(merged[3].start, kStart + 6s);
    EXPECT_FALSE(merged[4].gap);

    // Fewer polls than pixels: each stays its own.
    EXPECT_EQ(pendra::mergeIntoPixels(view, kStart, kStart + 10s, 1000).size(), 10u);

    // The pointer's column: the nearest drawn, within the tolerance.
    EXPECT_EQ(pendra::columnNear(merged, kStart + 2900ms, 2s), &merged[1]);
    EXPECT_EQ(pendra::columnNear(merged, kStart + 6100ms, 2s), &merged[3]);
    EXPECT_EQ(pendra::columnNear(merged, kStart + 10500ms, 2s), &merged[4]);
    EXPECT_EQ(pendra::columnNear(merged, kStart + 10500ms, 1s), nullptr);
    EXPECT_EQ(pendra::columnNear({}, kStart, 1s), nullptr);
}

TEST(HistoryLinesTest, LinesStrokeExtremesStepDinAndBreakAtGaps)
{
    HistoryColumn spread = poll(kStart + 2s, 0, 0b11);
    spread.low[0] = 200;
    spread.high[0] = 1000;
    spread.dinAll = 0b01;   // bit 1 changed within the column; the last poll had it clear
    spread.last.din = 0b01;
    const std::vector<HistoryColumn> columns{
        poll(kStart, 100, 0b00), poll(kStart + 1s, 100, 0b01), spread, gapAt(kStart + 3s),
        poll(kStart + 4s, 600, 0b00)};
    const pendra::HistoryLines lines = pendra::historyLines(columns);

    using Points = std::vector<std::pair<double, double>>;
    EXPECT_EQ(points(lines.inputs[0]), (Points{{0, 0.5}, {1, 0.5}, {2, 1.0}, {2, 5.0}, {3, -1}, {4, 3.0}}));
    EXPECT_EQ(points(lines.inputs[1]), (Points{{0, 0}, {1, 0}, {2, 0}, {3, -1}, {4, 0}}));
    // Bit 0: 0, 1, 1, gap, 0. Bit 1 in its lane from 1.5: 0, 0, both, gap, 0.
    EXPECT_EQ(points(lines.dinBits[0]), (Points{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, -1}, {4, 0}}));
    EXPECT_EQ(points(lines.dinBits[1]), (Points{{0, 1.5}, {1, 1.5}, {2, 1.5}, {2, 2.5}, {2, 1.5}, {3, -1}, {4, 1.5}}));
}

} // namespace
