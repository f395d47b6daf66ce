// A capture's record and back: the core's settings survive the trip through a record's
// file, and the file's samples land in the core's arrays.
#include "record/RecordFile.h"
#include "tarnel/core/Board.h"
#include "tarnel/core/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace record;

namespace {

// This one-entry list is what parseRecord gets as the boards a record may belong to.
const std::array<const board::ScopeBoard *, 1> kKnown{&tarnel::kBoard};

} // namespace

TEST(CoreRecords, TarnelSettingsSurviveTheRecordForEveryTimebaseSourceEdgeAndMode)
{
    tarnel::Record werte;
    for (int i = 0; i < tarnel::kSamplesPerChannel; ++i) {
        // A counts up and wraps at 256. B has no data at every third sample and counts down
        // elsewhere, so swapped channels or shifted gaps would show.
        werte.WerteA[i] = i % 256;
        werte.WerteB[i] = i % 3 == 0 ? kNoData : 255 - i % 256;
    }
    // With 2050 samples, 684 indexes from 0 to 2049 are multiples of 3, which leaves 1366 bytes
    // that arrived.
    const int bytesOfB = int(std::count_if(werte.WerteB.begin(), werte.WerteB.end(), [](int v) { return v != kNoData; }));
    for (int zeitbasis = 0; zeitbasis < int(tarnel::kTimebases.size()); ++zeitbasis)
        for (std::uint8_t source : {tarnel::kSourceA, tarnel::kSourceB, tarnel::kSourceExternal})
            for (std::uint8_t flanke : {tarnel::kEdgeRising, tarnel::kEdgeFalling})
                for (std::uint8_t zweiKanal : {0, 1}) {
                    tarnel::CaptureSettings settings;
                    settings.Zeitbasis = zeitbasis;
                    settings.Linienabstand = tarnel::kTimebases[zeitbasis].linienabstand;
                    settings.Triggerquelle = source;
                    settings.Flanke = flanke;
                    settings.ZweiKanal = zweiKanal;
                    // The threshold, A whole, and B's bytes in two-channel mode.
                    const int received = 1 + tarnel::kSamplesPerChannel + (zweiKanal == 1 ? bytesOfB : 0);
                    // In two-channel mode the reply counts 1 + 2050 + 1366 = 3417 bytes, so the
                    // record also makes the trip as an incomplete one.
                    const Record r = tarnel::toRecord(settings, werte, 77,
                                              Reply{received, tarnel::replyLength(zweiKanal)}, Timestamp{});
                    const Record back = parseRecord(formatRecord(r), kKnown, &tarnel::kBoard);
                    const tarnel::CaptureSettings read = tarnel::settingsOf(back);
                    // The control byte computed from both settings compares them in one value; the
                    // line spacing gets its own check.
                    ASSERT_EQ(tarnel::Steuerbyte(read), tarnel::Steuerbyte(settings));
                    ASSERT_EQ(read.Linienabstand, settings.Linienabstand);
                    ASSERT_EQ(back.threshold, 77);
                    // WerteB is filled in both modes, but a one-channel record must come back with
                    // an empty b.
                    ASSERT_EQ(back.b.size(), zweiKanal == 1 ? werte.WerteB.size() : 0u);
                }
}

TEST(CoreRecords, TarnelCaptionsAndTimesPerSampleFollowTheTable)
{
    tarnel::CaptureSettings settings;
    settings.Zeitbasis = 7;
    const Record r = tarnel::toRecord(settings, {}, 128, {4101, 4101}, Timestamp{});
    EXPECT_EQ(r.timebase, "5ms/T.");
    // 5 ms per division at 16 samples per division gives 312.5 µs per sample.
    EXPECT_EQ(r.secondsPerSample, 312.5e-6);
    EXPECT_EQ(r.reply, (Reply{4101, 4101, false}));
}

TEST(CoreRecords, CopySamplesFillsTheCoreArraysAndKeepsTarnelBInOneChannelMode)
{
    Record r;
    r.board = &tarnel::kBoard;
    r.channels = 1;
    r.a.assign(tarnel::kSamplesPerChannel, 9);
    tarnel::Record werte;
    // The 4 marks B as untouched: a one-channel record must leave it standing.
    werte.WerteB.fill(4);
    tarnel::copySamples(r, werte);
    EXPECT_EQ(werte.WerteA[2049], 9);
    EXPECT_EQ(werte.WerteB[0], 4);

    r.channels = 2;
    r.b.assign(tarnel::kSamplesPerChannel, kNoData);
    tarnel::copySamples(r, werte);
    EXPECT_EQ(werte.WerteB[1000], kNoData);

    // One sample short, 2049 instead of 2050, must be refused.
    r.a.pop_back();
    EXPECT_THROW(tarnel::copySamples(r, werte), std::invalid_argument);
}
