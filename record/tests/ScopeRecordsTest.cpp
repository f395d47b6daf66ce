// Conversions between the scopes' cores and a Record: a capture's settings survive the
// trip through a record, and the file's samples land in the core's arrays.
#include "RecordFile.h"
#include "ScopeRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace record;

// Two of these tests send settings and samples through toRecord, formatRecord and parseRecord,
// then rebuild the settings with tarnelSettings or borvisSettings and compare them with the
// originals. The other two stay in memory: one reads the caption and time per sample that toRecord
// fills in, the other hands a Record to copySamples. Expected values come from the cores' own
// tables where a loop runs over them, and are written out as literals elsewhere.
TEST(ScopeRecords, TarnelSettingsSurviveTheRecordForEveryTimebaseSourceEdgeAndMode)
{
    tarnel::Record werte;
    for (int i = 0; i < tarnel::kSamplesPerChannel; ++i) {
        werte.WerteA[i] = i % 256;
        // Every third B sample, starting at index 0, is a gap, so the trip is made with gaps mixed
        // among real values from 0 to 255.
        werte.WerteB[i] = i % 3 == 0 ? kNoData : 255 - i % 256;
    }
    // Only real bytes count as received; a kNoData entry stands for a sample that never came.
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
                    const Record r = toRecord(settings, werte, 77,
                                              Reply{received, tarnel::replyLength(zweiKanal)}, Timestamp{});
                    const Record back = parseRecord(formatRecord(r), Board::Tarnel);
                    const tarnel::CaptureSettings read = tarnelSettings(back);
                    // Comparing the control bytes checks at once every setting that Steuerbyte
                    // packs. ASSERT rather than EXPECT ends the test at the first bad combination,
                    // so one fault isn't reported for every pass of the loops.
                    ASSERT_EQ(tarnel::Steuerbyte(read), tarnel::Steuerbyte(settings));
                    ASSERT_EQ(read.Linienabstand, settings.Linienabstand);
                    ASSERT_EQ(back.threshold, 77);
                    // Gaps must keep their places, so B returns at full length in two-channel
                    // mode. In one-channel mode it must be empty, although werte.WerteB was
                    // filled.
                    ASSERT_EQ(back.b.size(), zweiKanal == 1 ? werte.WerteB.size() : 0u);
                }
}

TEST(ScopeRecords, TarnelCaptionsAndTimesPerSampleFollowTheTable)
{
    tarnel::CaptureSettings settings;
    settings.Zeitbasis = 7;
    const Record r = toRecord(settings, {}, 128, {4101, 4101}, Timestamp{});
    EXPECT_EQ(r.timebase, "5ms/T.");
    // 5 ms divided by 312.5 µs makes 16 samples per step of the caption. The doubles are compared
    // exactly.
    EXPECT_EQ(r.secondsPerSample, 312.5e-6);
    EXPECT_EQ(r.reply, (Reply{4101, 4101, false}));
}

TEST(ScopeRecords, BorvisSettingsSurviveTheRecordForEveryTimebase)
{
    borvis::Record werte;
    werte.WerteA.fill(12);
    werte.WerteB.fill(kNoData);
    for (const borvis::Timebase &timebase : borvis::kTimebases) {
        borvis::CaptureSettings settings;
        borvis::applyTimebase(settings, timebase);
        settings.Triggerquelle = borvis::kSourceB;
        settings.Flanke = borvis::kEdgeFalling;
        // B holds nothing but kNoData, so the reply is short: 1 + 451 = 452 bytes. The check on
        // back.reply expects that count beside the full 903, with the third member still false.
        const Record r = toRecord(settings, werte, 200, borvis::AufnahmeResult{33, {1 + 451, borvis::kReplyBytes}},
                                  Timestamp{});
        const Record back = parseRecord(formatRecord(r), Board::Borvis);
        EXPECT_EQ(back.timebase, timebase.caption);
        const borvis::CaptureSettings read = borvisSettings(back);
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
    EXPECT_EQ(toRecord(slowest, werte, 0, {}, Timestamp{}).secondsPerSample, 50e-3 / 15);
}

TEST(ScopeRecords, CopySamplesFillsTheCoreArraysAndKeepsTarnelBInOneChannelMode)
{
    Record r;
    r.board = Board::Tarnel;
    r.channels = 1;
    r.a.assign(tarnel::kSamplesPerChannel, 9);
    tarnel::Record werte;
    werte.WerteB.fill(4);
    copySamples(r, werte);
    EXPECT_EQ(werte.WerteA[2049], 9);
    EXPECT_EQ(werte.WerteB[0], 4);

    // With two channels the record's B replaces the 4s, and its gaps are copied as kNoData instead
    // of being skipped.
    r.channels = 2;
    r.b.assign(tarnel::kSamplesPerChannel, kNoData);
    copySamples(r, werte);
    EXPECT_EQ(werte.WerteB[1000], kNoData);

    // One sample too few in A must be refused with an exception, not copied as far as it goes.
    r.a.pop_back();
    EXPECT_THROW(copySamples(r, werte), std::invalid_argument);
}
