#include "Capture.h"

#include "ReplyFraming.h"
#include "SerialLine.h"

namespace borvis {
namespace {

// One read, counted when it gave a byte.
std::int32_t readCounted(SerialLine &line, int &bytesReceived)
{
    const int value = line.READBYTE();
    if (value >= 0 && value <= 255)
        ++bytesReceived;
    return value;
}

} // namespace

AufnahmeResult Aufnahme(SerialLine &line, const Request &request, Record &record)
{
    framing::beginExchange(line);
    for (const std::uint8_t byte : request)
        line.SENDBYTE(byte);
    line.expectBytes(kReplyBytes);

    AufnahmeResult result;
    result.head = readCounted(line, result.bytesReceived);
    for (std::int32_t &sample : record.WerteA)
        sample = readCounted(line, result.bytesReceived);
    for (std::int32_t &sample : record.WerteB)
        sample = readCounted(line, result.bytesReceived);
    result.moreFollowed = framing::endExchange(line, result.bytesReceived, kReplyBytes);
    return result;
}

AufnahmeResult capture(SerialLine &line, const CaptureSettings &settings, std::int32_t level,
                       Record &record)
{
    const Request request = Anforderung(Steuerbyte(settings), level, settings.Verzoegerung);
    return Aufnahme(line, request, record);
}

} // namespace borvis
