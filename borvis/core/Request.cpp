#include "borvis/core/Request.h"

#include "borvis/core/CoreError.h"

namespace borvis {

std::uint8_t Steuerbyte(std::uint8_t Triggerquelle, std::uint8_t Flanke, std::uint8_t Zeitbit4,
                        std::uint8_t Zeitbit3)
{
    const std::int32_t sum = std::int32_t(Triggerquelle) + Flanke + Zeitbit4 + Zeitbit3;
    return std::uint8_t(requireInRange(sum, 0, 255));
}

std::uint8_t Steuerbyte(const CaptureSettings &settings)
{
    return Steuerbyte(settings.Triggerquelle, settings.Flanke, settings.Zeitbit4, settings.Zeitbit3);
}

Request Anforderung(std::int32_t control, std::int32_t level, std::int32_t Verzoegerung)
{
    const auto levelByte = std::uint8_t(requireInRange(level, 0, 255));
    // C++ division truncates toward zero and the remainder keeps the dividend's sign,
    // so a negative word fails on its low byte and 65536 on its high byte.
    const auto high = std::uint8_t(requireInRange(Verzoegerung / 256, 0, 255));
    const auto low = std::uint8_t(requireInRange(Verzoegerung % 256, 0, 255));
    // Steuerbyte never gives more than a byte; a wider value would be cut silently here.
    const auto controlByte = std::uint8_t(requireInRange(control, 0, 255));
    return {kRequestStart, controlByte, levelByte, high, low};
}

} // namespace borvis
