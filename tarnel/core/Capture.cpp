#include "Capture.h"

#include "ReplyFraming.h"
#include "SerialLine.h"

namespace tarnel {
namespace {

// Reads one byte into `target`, counting it when it is a byte and not a no-data value.
void readInto(SerialLine &line, std::int32_t &target, ReplyStatus &reply)
{
    target = line.READBYTE();
    if (target != SerialLine::kNoData)
        ++reply.received;
}

} // namespace

CaptureResult Aufnahme(SerialLine &line, const CaptureSettings &settings, Record &record)
{
    CaptureResult result;
    result.reply.expected = replyLength(settings.ZweiKanal);

    // A late reply to an earlier request would otherwise shift this record.
    framing::beginExchange(line);
    line.SENDBYTE(kRequestStart);
    line.SENDBYTE(Steuerbyte(settings));
    line.expectBytes(result.reply.expected);

    readInto(line, result.threshold, result.reply);
    for (std::int32_t &sample : record.WerteA)
        readInto(line, sample, result.reply);
    if (settings.ZweiKanal == 1)
        for (std::int32_t &sample : record.WerteB)
            readInto(line, sample, result.reply);
    result.reply.moreFollowed =
        framing::endExchange(line, result.reply.received, result.reply.expected);
    return result;
}

} // namespace tarnel
