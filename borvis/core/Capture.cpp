/*
 * Turns the capture settings into a request and runs it as one exchange, which fills the head
 * value and both channels of the caller's record.
 */
#include "borvis/core/Capture.h"

namespace borvis {

AufnahmeResult Aufnahme(framing::FramedLine &line, const Request &request, Record &record)
{
    AufnahmeResult result;
    // The spans follow the reply's byte order: 1 head, 451 of A, 451 of B.
    result.reply = line.exchange(request, {std::span<std::int32_t>(&result.head, 1), record.WerteA,
                                           record.WerteB});
    return result;
}

AufnahmeResult capture(framing::FramedLine &line, const CaptureSettings &settings,
                       std::int32_t level, Record &record)
{
    const Request request = Anforderung(Steuerbyte(settings), level, settings.Verzoegerung);
    return Aufnahme(line, request, record);
}

} // namespace borvis
