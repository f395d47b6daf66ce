// A capture's record and back: the core's settings survive the trip through a record's
// file, and the file's samples land in the core's arrays.
#include "borvis/core/Board.h"
#include "borvis/core/Records.h"
#include "record/RecordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace record;

namespace {

const std::array<const board::ScopeBoard *, 1> kKnown{&borvis::kBoard};

} // namespace

// Each timebase goes the whole way: toRecord, formatRecord to text, parseRecord, then settingsOf.
// The delay word and time bits are compared with the timebase table itself, not with the settings
// that went in.
TEST(CoreRecords, BorvisSettingsSurviveTheRecordForEveryTimebase)
{
    borvis::Record werte;
    werte.WerteA.fill(12);
    // Channel B stays without data to match the reply count below: 1 + 451 = 452 of 903 bytes is
    // the head and channel A.
    werte.WerteB.fill(kNoData);
    for (const borvis::Timebase &timebase : borvis::kTimebases) {
        borvis::CaptureSettings settings;
        borvis::applyTimebase(settings, timebase);
        // Source B and the falling edge differ from a default CaptureSettings, so a field lost on
        // the way shows.
        settings.Triggerquelle = borvis::kSourceB;
        settings.Flanke = borvis::kEdgeFalling;
        const Record r = borvis::toRecord(settings, werte, 200, borvis::AufnahmeResult{33, {1 + 451, borvis::kReplyBytes}},
                                  Timestamp{});
        const Record back = parseRecord(formatRecord(r), kKnown, &borvis::kBoard);
        EXPECT_EQ(back.timebase, timebase.caption);
        const borvis::CaptureSettings read = borvis::settingsOf(back);
        EXPECT_EQ(read.Triggerquelle, borvis::kSourceB);
        EXPECT_EQ(read.Flanke, borvis::kEdgeFalling);
        EXPECT_EQ(read.Verzoegerung, timebase.Verzoegerung);
        EXPECT_EQ(read.Zeitbit4, timebase.Zeitbit4);
        EXPECT_EQ(read.Zeitbit3, timebase.Zeitbit3);
        EXPECT_EQ(back.level, 200);
        EXPECT_EQ(back.head, 33);
        EXPECT_EQ(back.reply, (Reply{452, 903, false}));
    }
    borvis::CaptureSettings slowest;
    borvis::applyTimebase(slowest, borvis::kTimebases[9]);
    // A division holds 15 samples, 30 pixels at 2 per sample, so 50 ms per division gives about
    // 3.33 ms per sample.
    EXPECT_EQ(borvis::toRecord(slowest, werte, 0, {}, Timestamp{}).secondsPerSample, 50e-3 / 15);
}
