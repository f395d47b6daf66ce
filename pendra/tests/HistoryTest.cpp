// The history behind the History window: what each span holds, the decimated 8 h span's
// min/max columns, polls without reply as gaps, and memory that does not grow.
#include "pendra/core/History.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;
using pendra::HistoryColumn;
using pendra::HistoryPoll;
using pendra::PollReadings;
using pendra::Timestamp;

constexpr std::size_t kOneMinute = 0, kTenMinutes = 1, kOneHour = 2, kEightHours = 3;
constexpr auto kPoll = std::chrono::milliseconds(pendra::kBoard.pollIntervalMs);

// 2026-12-16 14:00:00 UTC: a whole number of 12 s columns since the epoch.
const Timestamp kStart = Timestamp(std::chrono::sys_days(std::chrono::year(2026) / 12 / 16)) + 14h;

PollReadings whole(std::array<int, 4> words, int din)
{
    PollReadings readings;
    readings.words = words;
    readings.digitalInputs = din;
    readings.answers = PollReadings::kAnswers;
    return readings;
}

PollReadings noReply()
{
    return {};   // words 0 and no answer: the panel's no-reply poll
}

PollReadings shortReply()
{
    PollReadings readings = whole({767, 0, 0, 0}, 0);
    readings.answers = 3;
    return readings;
}

// A whole poll every 500 ms from kStart for `length`, words counting up; returns the
// time of the last.
Timestamp pollFor(pendra::History &history, std::chrono::milliseconds length)
{
    Timestamp time = kStart;
    for (int n = 0; time < kStart + length; ++n, time += kPoll)
        history.add(time, whole({n % 1024, 1023 - n % 1024, 512, 0}, 1 << (n % 8)));
    return time - kPoll;
}

TEST(HistoryTest, EachSpanHoldsItsLengthOfPolls)
{
    pendra::History history;
    const Timestamp last = pollFor(history, 9h);
    struct Case {
        std::size_t span;
        std::size_t points;
        Timestamp first;
    };
    const Case cases[] = {
        {kOneMinute, 120, last - 60s + kPoll},
        {kTenMinutes, 1200, last - 600s + kPoll},
        {kOneHour, 7200, last - 3600s + kPoll},
        // 12 s columns of 24 polls; the first is the one that begins after end - 8 h.
        {kEightHours, 2400, last - 8h + 12s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(pendra::kHistorySpans[c.span].name);
        const std::vector<HistoryColumn> view = history.view(c.span, last);
        ASSERT_EQ(view.size(), c.points);
        EXPECT_EQ(view.front().last.time, c.first);
        EXPECT_EQ(view.back().last.time, last);
        for (const HistoryColumn &point : view)
            ASSERT_FALSE(point.gap);
        // "Save data…": one row per poll shown, or per column of the 8 h span.
        EXPECT_EQ(pendra::historyRows(view).size(), c.points);
    }
    // Shown from every poll up to an hour: one poll per point.
    EXPECT_EQ(history.view(kOneHour, last).front().polls, 1);
    EXPECT_EQ(history.view(kEightHours, last).front().polls, 24);
}

TEST(HistoryTest, EightHourColumnsKeepEachInputsExtremesAndTheLastPoll)
{
    pendra::History history;
    // Four polls in one 12 s column, a spike on AinB among them; then one in the next.
    history.add(kStart, whole({100, 500, 0, 1023}, 0b0001));
    history.add(kStart + 500ms, whole({90, 1023, 0, 1000}, 0b0011));
    history.add(kStart + 1s, whole({110, 500, 0, 1023}, 0b0101));
    history.add(kStart + 11500ms, whole({105, 499, 0, 1023}, 0b0001));
    history.add(kStart + 12s, whole({7, 7, 7, 7}, 0x80));
    const std::vector<HistoryColumn> view = history.view(kEightHours, kStart + 12s);
    ASSERT_EQ(view.size(), 2u);
    const HistoryColumn &column = view[0];
    EXPECT_EQ(column.polls, 4);
    EXPECT_EQ(column.start, kStart);
    EXPECT_EQ(column.end, kStart + 12s);
    EXPECT_EQ(column.low, (std::array<std::uint16_t, 4>{90, 499, 0, 1000}));
    EXPECT_EQ(column.high, (std::array<std::uint16_t, 4>{110, 1023, 0, 1023}));
    EXPECT_EQ(column.dinAll, 0b0001);
    EXPECT_EQ(column.dinAny, 0b0111);
    EXPECT_EQ(column.last, (HistoryPoll{kStart + 11500ms, {105, 499, 0, 1023}, 0b0001}));
    EXPECT_EQ(view[1].low, (std::array<std::uint16_t, 4>{7, 7, 7, 7}));
    EXPECT_EQ(view[1].dinAll, 0x80);

    // The value under the pointer: ranges and the bits that changed.
    EXPECT_EQ(pendra::valuesText(column),
              "AinA 0.45–0.55 V  AinB 2.495–5.115 V  AinC 0 V  AinD 5–5.115 V  Din 00000xx1");
    EXPECT_EQ(pendra::valuesText(history.view(kOneMinute, kStart + 12s).back()),
              "AinA 0.035 V  AinB 0.035 V  AinC 0.035 V  AinD 0.035 V  Din 128");
}

// A poll without a whole reply charts nothing and gives no row; the next whole reply goes
// on. A stretch without any poll (a box was open) is not bridged either.
TEST(HistoryTest, PollsWithoutReplyAndSilencesAreGaps)
{
    pendra::History history;
    history.add(kStart, whole({1, 1, 1, 1}, 1));
    history.add(kStart + 500ms, noReply());
    history.add(kStart + 1s, shortReply());
    history.add(kStart + 1500ms, whole({2, 2, 2, 2}, 2));
    history.add(kStart + 5s, whole({3, 3, 3, 3}, 3));   // 3.5 s without a poll
    std::vector<HistoryColumn> view = history.view(kOneMinute, kStart + 5s);
    ASSERT_EQ(view.size(), 6u);
    const bool gaps[] = {false, true, true, false, true, false};
    for (std::size_t i = 0; i < view.size(); ++i)
        EXPECT_EQ(view[i].gap, gaps[i]) << i;
    EXPECT_EQ(view[4].start, kStart + 1500ms);
    EXPECT_EQ(view[4].end, kStart + 5s);
    EXPECT_EQ(pendra::valuesText(view[1]), "No reply");
    const std::vector<HistoryPoll> rows = pendra::historyRows(view);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].words[0], 1);
    EXPECT_EQ(rows[1].words[0], 2);
    EXPECT_EQ(rows[2].words[0], 3);

    // On the 8 h span a column is a gap only when no poll in it had a whole reply.
    for (int n = 0; n < 24; ++n)
        history.add(kStart + 12s + n * kPoll, noReply());
    history.add(kStart + 24s, noReply());
    history.add(kStart + 24500ms, whole({4, 4, 4, 4}, 4));
    view = history.view(kEightHours, kStart + 25s);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_FALSE(view[0].gap);
    EXPECT_TRUE(view[1].gap);
    EXPECT_EQ(view[1].polls, 0);
    EXPECT_FALSE(view[2].gap);
    EXPECT_EQ(view[2].polls, 1);
}

TEST(HistoryTest, MemoryStaysTheSameHoweverLongThePanelPolls)
{
    // The rings take their room with the first poll and keep it.
    pendra::History history;
    history.add(kStart - kPoll, whole({0, 0, 0, 0}, 0));
    const std::size_t atStart = history.bytesHeld();
    const Timestamp after8h = pollFor(history, 8h);
    EXPECT_EQ(history.bytesHeld(), atStart);
    std::cout << "history memory: " << atStart << " bytes after " << (after8h - kStart) / kPoll + 2
              << " polls\n";
    // A day later the rings still hold the last 8 h, nothing more.
    Timestamp time = after8h;
    for (int n = 0; n < 24 * 3600 * 2; ++n)
        history.add(time += kPoll, whole({n % 1024, 0, 0, 0}, 0));
    EXPECT_EQ(history.bytesHeld(), atStart);
    EXPECT_EQ(history.view(kEightHours, time).size(), std::size_t(pendra::kHistoryColumns));
    EXPECT_LE(history.view(kOneHour, time).size(), 7200u);
}

} // namespace
