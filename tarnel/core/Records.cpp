// The core's Triggerquelle (0/2/4), Flanke (0/8) and ZweiKanal mapped to the record's names
// and back.
#include "tarnel/core/Records.h"

#include "record/Timebases.h"
#include "tarnel/core/Board.h"

#include <stdexcept>

namespace tarnel {
// Unlisted values fall to a default: a Triggerquelle other than 2 or 4 becomes A, a Flanke other
// than 8 becomes rising, a ZweiKanal other than 1 becomes one channel. Linienabstand is not
// carried over; settingsOf looks it up again from the timebase.
record::Record toRecord(const CaptureSettings &settings, const Record &werte, std::int32_t threshold,
                        const framing::ReplyVerdict &reply, record::Timestamp captured)
{
    record::Record r;
    r.board = &kBoard;
    r.captured = captured;
    r.timebase = record::timebaseCaption(kBoard, settings.Zeitbasis);
    r.secondsPerSample = record::secondsPerSample(kBoard, settings.Zeitbasis);
    r.triggerSource = settings.Triggerquelle == kSourceB          ? board::TriggerSource::B
                      : settings.Triggerquelle == kSourceExternal ? board::TriggerSource::Ext
                                                                  : board::TriggerSource::A;
    r.edge = settings.Flanke == kEdgeFalling ? board::Edge::Falling : board::Edge::Rising;
    r.channels = settings.ZweiKanal == 1 ? 2 : 1;
    r.threshold = threshold;
    r.reply = reply;
    r.a.assign(werte.WerteA.begin(), werte.WerteA.end());
    // In one-channel mode WerteB may still hold an earlier two-channel capture, so it is not
    // copied: old samples would pass for new ones.
    if (r.channels == 2)
        r.b.assign(werte.WerteB.begin(), werte.WerteB.end());
    return r;
}

CaptureSettings settingsOf(const board::ScopeSettings &named)
{
    CaptureSettings settings;
    settings.Zeitbasis = named.timebase;
    // at() throws std::out_of_range for an index outside 0..11; a negative one turns huge in the
    // cast and is caught too. Index 11 gives a spacing of 24.
    settings.Linienabstand = kTimebases.at(std::size_t(named.timebase)).linienabstand;
    settings.Triggerquelle = named.source == board::TriggerSource::B     ? kSourceB
                             : named.source == board::TriggerSource::Ext ? kSourceExternal
                                                                         : kSourceA;
    settings.Flanke = named.edge == board::Edge::Falling ? kEdgeFalling : kEdgeRising;
    settings.ZweiKanal = named.channels == 2 ? 1 : 0;
    return settings;
}

CaptureSettings settingsOf(const record::Record &record)
{
    const auto timebase = record::timebaseIndex(kBoard, record.timebase);
    // The record names its timebase by caption, so a caption the board's table does not know stops
    // here, before it could serve as an index.
    if (!timebase)
        throw std::invalid_argument("unknown timebase " + record.timebase);
    return settingsOf(board::ScopeSettings{*timebase, record.triggerSource, record.edge, record.channels, 0});
}

// With a one-channel record WerteB keeps what it held before.
void copySamples(const record::Record &record, Record &werte)
{
    record::copyChannel(record.a, werte.WerteA);
    if (record.channels == 2)
        record::copyChannel(record.b, werte.WerteB);
}

record::Record captureRecord(framing::FramedLine &line, const board::ScopeSettings &named,
                             record::Timestamp captured)
{
    const CaptureSettings settings = settingsOf(named);
    // Starts zeroed, so no samples of an earlier capture can reach the returned record.
    Record werte;
    const CaptureResult result = Aufnahme(line, settings, werte);
    return toRecord(settings, werte, result.threshold, result.reply, captured);
}

} // namespace tarnel
