// The scopes' settings values (Triggerquelle 0/2/4, Flanke 0/8 or 0/1) mapped to the
// record's names and back.
#include "ScopeRecords.h"

#include "Timebases.h"

#include <algorithm>
#include <stdexcept>

namespace record {
namespace {

// Tests b first, then external, and takes anything else as A. A setting that matches neither
// constant therefore still gives a valid name instead of an error.
TriggerSource sourceOf(std::uint8_t triggerquelle, std::uint8_t b, std::uint8_t external)
{
    if (triggerquelle == b)
        return TriggerSource::B;
    return triggerquelle == external ? TriggerSource::Ext : TriggerSource::A;
}

// The inverse of sourceOf. The caller passes its own board's three constants, so one function
// serves both boards even where their codes differ.
std::uint8_t sourceValue(TriggerSource source, std::uint8_t a, std::uint8_t b,
                         std::uint8_t external)
{
    switch (source) {
    case TriggerSource::A: return a;
    case TriggerSource::B: return b;
    case TriggerSource::Ext: return external;
    }
    // Reached only by an enum value outside the three named ones. It falls back to A, as sourceOf
    // does for an unknown code.
    return a;
}

// Widens each sample to 32 bits so that both boards' arrays fit the one sample type a Record
// holds.
template <typename Samples>
std::vector<std::int32_t> vectorOf(const Samples &samples)
{
    return {samples.begin(), samples.end()};
}

// The core's arrays keep their size, so the length is checked before the first write. A vector
// that is too long would run past the end of the array, and one that is too short would leave old
// samples behind the new ones.
template <typename Samples>
void copyInto(const std::vector<std::int32_t> &from, Samples &to)
{
    if (from.size() != to.size())
        throw std::invalid_argument("record has the wrong number of samples");
    std::copy(from.begin(), from.end(), to.begin());
}

} // namespace

Record toRecord(const tarnel::CaptureSettings &settings, const tarnel::Record &werte,
                std::int32_t threshold, const Reply &reply, Timestamp captured)
{
    Record r;
    r.board = Board::Tarnel;
    r.captured = captured;
    r.timebase = timebaseCaption(Board::Tarnel, settings.Zeitbasis);
    r.secondsPerSample = secondsPerSample(Board::Tarnel, settings.Zeitbasis);
    r.triggerSource = sourceOf(settings.Triggerquelle, tarnel::kSourceB, tarnel::kSourceExternal);
    r.edge = settings.Flanke == tarnel::kEdgeFalling ? Edge::Falling : Edge::Rising;
    // Only the exact value 1 means two channels; every other value gives a one-channel record.
    r.channels = settings.ZweiKanal == 1 ? 2 : 1;
    r.threshold = threshold;
    r.reply = reply;
    r.a = vectorOf(werte.WerteA);
    // With one channel r.b stays empty, whatever WerteB holds, so old B samples cannot get into
    // the record.
    if (r.channels == 2)
        r.b = vectorOf(werte.WerteB);
    return r;
}

Record toRecord(const borvis::CaptureSettings &settings, const borvis::Record &werte,
                std::int32_t level, const borvis::AufnahmeResult &result, Timestamp captured)
{
    Record r;
    r.board = Board::Borvis;
    r.captured = captured;
    // The borvis settings are matched by their Verzoegerung, so the table is searched for the
    // entry with that value to get the index that the caption and time lookups need.
    int index = 0;
    for (int i = 0; i < int(borvis::kTimebases.size()); ++i)
        if (borvis::kTimebases[i].Verzoegerung == settings.Verzoegerung)
            index = i;
    r.timebase = timebaseCaption(Board::Borvis, index);
    r.secondsPerSample = secondsPerSample(Board::Borvis, index);
    r.triggerSource = sourceOf(settings.Triggerquelle, borvis::kSourceB, borvis::kSourceExternal);
    r.edge = settings.Flanke == borvis::kEdgeFalling ? Edge::Falling : Edge::Rising;
    r.channels = 2;
    r.level = level;
    r.head = result.head;
    r.reply = result.reply;
    r.a = vectorOf(werte.WerteA);
    r.b = vectorOf(werte.WerteB);
    return r;
}

int timebaseIndex(const Record &record)
{
    // Calls the two-argument lookup in Timebases.h, not itself. A record built in memory can carry
    // a caption its board does not have, hence the check.
    const auto index = timebaseIndex(record.board, record.timebase);
    if (!index)
        throw std::invalid_argument("unknown timebase " + record.timebase);
    return *index;
}

tarnel::CaptureSettings tarnelSettings(const Record &record)
{
    return tarnelSettings(timebaseIndex(record), record.triggerSource, record.edge, record.channels);
}

borvis::CaptureSettings borvisSettings(const Record &record)
{
    return borvisSettings(timebaseIndex(record), record.triggerSource, record.edge);
}

tarnel::CaptureSettings tarnelSettings(int timebase, TriggerSource source, Edge edge, int channels)
{
    tarnel::CaptureSettings settings;
    settings.Zeitbasis = timebase;
    // at() throws std::out_of_range for an index outside the table. A negative one is caught too,
    // because it becomes a huge std::size_t.
    settings.Linienabstand = tarnel::kTimebases.at(std::size_t(timebase)).linienabstand;
    settings.Triggerquelle = sourceValue(source, tarnel::kSourceA, tarnel::kSourceB, tarnel::kSourceExternal);
    settings.Flanke = edge == Edge::Falling ? tarnel::kEdgeFalling : tarnel::kEdgeRising;
    settings.ZweiKanal = channels == 2 ? 1 : 0;
    return settings;
}

borvis::CaptureSettings borvisSettings(int timebase, TriggerSource source, Edge edge)
{
    borvis::CaptureSettings settings;
    // Sets the timebase part of the settings from the table entry; trigger source and edge are
    // then set separately. The index is checked by at(), as in tarnelSettings.
    borvis::applyTimebase(settings, borvis::kTimebases.at(std::size_t(timebase)));
    settings.Triggerquelle = sourceValue(source, borvis::kSourceA, borvis::kSourceB, borvis::kSourceExternal);
    settings.Flanke = edge == Edge::Falling ? borvis::kEdgeFalling : borvis::kEdgeRising;
    return settings;
}

// For a one-channel record WerteB keeps what it held before, so the caller must not take it for
// part of this record. A is copied before B is checked: if B has the wrong length, the call throws
// with WerteA already replaced.
void copySamples(const Record &record, tarnel::Record &werte)
{
    copyInto(record.a, werte.WerteA);
    if (record.channels == 2)
        copyInto(record.b, werte.WerteB);
}

void copySamples(const Record &record, borvis::Record &werte)
{
    copyInto(record.a, werte.WerteA);
    copyInto(record.b, werte.WerteB);
}

} // namespace record
