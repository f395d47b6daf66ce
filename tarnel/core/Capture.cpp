#include "tarnel/core/Capture.h"

namespace tarnel {

CaptureResult Aufnahme(framing::FramedLine &line, const CaptureSettings &settings, Record &record)
{
    CaptureResult result;
    const std::array<std::uint8_t, 2> request{kRequestStart, Steuerbyte(settings)};
    std::span<std::int32_t> threshold(&result.threshold, 1);
    // Channel B only in two-channel mode: WerteB keeps the last two-channel record otherwise.
    result.reply = settings.ZweiKanal == 1
                       ? line.exchange(request, {threshold, record.WerteA, record.WerteB})
                       : line.exchange(request, {threshold, record.WerteA});
    return result;
}

} // namespace tarnel
