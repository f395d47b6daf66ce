// The capture request, host to board, five bytes:
//
//   0xAA  control byte  trigger level  delay word high byte  delay word low byte
//
// Control byte: bit 0 the edge (1 falling), bits 1-2 the source (0 A, 2 B, 4 external),
// bit 3 Zeitbit3, bit 4 Zeitbit4, bits 5-7 clear. Level and delay word travel unsigned.
#pragma once

#include "borvis/core/Settings.h"

#include <array>
#include <cstdint>

namespace borvis {

inline constexpr std::uint8_t kRequestStart = 0xAA;
using Request = std::array<std::uint8_t, 5>;

// The sum of the four settings; throws RangeError when it does not fit a byte.
std::uint8_t Steuerbyte(std::uint8_t Triggerquelle, std::uint8_t Flanke, std::uint8_t Zeitbit4,
                        std::uint8_t Zeitbit3);
std::uint8_t Steuerbyte(const CaptureSettings &settings);

// The five request bytes. Throws RangeError, before anything is sent, for a level outside
// 0..255 or a delay word whose halves do not fit a byte: the high byte is the quotient by
// 256 truncated toward zero and the low byte the remainder with the sign of the word, so
// exactly the words 0..65535 go through.
Request Anforderung(std::int32_t control, std::int32_t level, std::int32_t Verzoegerung);

} // namespace borvis
