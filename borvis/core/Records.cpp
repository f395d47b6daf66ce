// The core's Triggerquelle (0/2/4), Flanke (0/1) and the timebase's delay word mapped to
// the record's names and back.
#include "borvis/core/Records.h"

#include "borvis/core/Board.h"
#include "record/Timebases.h"

#include <stdexcept>

namespace borvis {
record::Record toRecord(const CaptureSettings &settings, const Record &werte, std::int32_t level,
                        const AufnahmeResult &result, record::Timestamp captured)
{
    record::Record r;
    // kBoard has static storage, so the pointer stays valid for as long as any record lives.
    r.board = &kBoard;
    r.captured = captured;
    // The settings carry no table index, so it is found again by the delay word, which is
    // different in each row: 272 gives index 6, "5ms/Teil". A word that is not in the table leaves
    // index 0, "50us/Teil".
    int index = 0;
    for (int i = 0; i < int(kTimebases.size()); ++i)
        if (kTimebases[i].Verzoegerung == settings.Verzoegerung)
            index = i;
    r.timebase = record::timebaseCaption(kBoard, index);
    r.secondsPerSample = record::secondsPerSample(kBoard, index);
    // Any value other than 2 or 4 is recorded as source A.
    r.triggerSource = settings.Triggerquelle == kSourceB          ? board::TriggerSource::B
                      : settings.Triggerquelle == kSourceExternal ? board::TriggerSource::Ext
                                                                  : board::TriggerSource::A;
    r.edge = settings.Flanke == kEdgeFalling ? board::Edge::Falling : board::Edge::Rising;
    r.channels = 2;
    r.level = level;
    r.head = result.head;
    r.reply = result.reply;
    // All 451 values are copied even after a short reply; r.reply tells how much really came.
    r.a.assign(werte.WerteA.begin(), werte.WerteA.end());
    r.b.assign(werte.WerteB.begin(), werte.WerteB.end());
    return r;
}

CaptureSettings settingsOf(const board::ScopeSettings &named)
{
    CaptureSettings settings;
    // at() throws std::out_of_range for an index outside the table; a negative one turns into a
    // huge size_t and is caught too.
    applyTimebase(settings, kTimebases.at(std::size_t(named.timebase)));
    settings.Triggerquelle = named.source == board::TriggerSource::B     ? kSourceB
                             : named.source == board::TriggerSource::Ext ? kSourceExternal
                                                                         : kSourceA;
    settings.Flanke = named.edge == board::Edge::Falling ? kEdgeFalling : kEdgeRising;
    return settings;
}

CaptureSettings settingsOf(const record::Record &record)
{
    // A record names its timebase by caption, so the index has to be looked up before the other
    // overload can be used.
    const auto timebase = record::timebaseIndex(kBoard, record.timebase);
    if (!timebase)
        throw std::invalid_argument("unknown timebase " + record.timebase);
    return settingsOf(board::ScopeSettings{*timebase, record.triggerSource, record.edge, 2, record.level});
}

void copySamples(const record::Record &record, Record &werte)
{
    record::copyChannel(record.a, werte.WerteA);
    record::copyChannel(record.b, werte.WerteB);
}

record::Record captureRecord(framing::FramedLine &line, const board::ScopeSettings &named,
                             record::Timestamp captured)
{
    // The same settings build the request and label the record, so the two cannot disagree.
    const CaptureSettings settings = settingsOf(named);
    Record werte;
    // When capture throws, no record is made; an incomplete reply still gives one, with its
    // verdict.
    const AufnahmeResult result = capture(line, settings, named.level, werte);
    return toRecord(settings, werte, named.level, result, captured);
}

} // namespace borvis
