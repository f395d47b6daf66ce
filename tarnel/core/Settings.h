// The capture settings of the scope, the table of its twelve timebases and the control
// byte that carries the settings to the board.
//
// Control byte: bit 0 two channels, bits 1-2 trigger source (0 A, 2 B, 4 external),
// bit 3 edge (0 rising, 8 falling), bits 4-7 timebase index 0..11.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

// Values of Triggerquelle and Flanke as the control byte carries them.
inline constexpr std::uint8_t kSourceA = 0;
inline constexpr std::uint8_t kSourceB = 2;
inline constexpr std::uint8_t kSourceExternal = 4;
inline constexpr std::uint8_t kEdgeRising = 0;
inline constexpr std::uint8_t kEdgeFalling = 8;

// Read afresh at the start of every capture; a change between two captures goes out
// with the next one.
struct CaptureSettings {
    std::int32_t Zeitbasis = 0;         // timebase index into kTimebases
    std::int32_t Linienabstand = 25;    // graticule line spacing in pixels (display only)
    std::uint8_t Triggerquelle = kSourceA;
    std::uint8_t Flanke = kEdgeRising;
    std::uint8_t ZweiKanal = 1;         // 1 = channels A and B, anything else = A only
};

struct Timebase {
    const char *caption;             // time per graticule division, as the button shows it
    std::int32_t linienabstand;      // pixels (= samples) per division
    std::int64_t nanosecondsPerSample;
};

// Index = Zeitbasis. One sample per pixel column, so a sample stands for the division's
// time divided by the line spacing.
inline constexpr std::array<Timebase, 12> kTimebases{{
    {"25us/Teil", 25, 1'000},
    {"50us/Teil", 25, 2'000},
    {"100us/T.", 25, 4'000},
    {"200us/Teil", 25, 8'000},
    {"500us/Teil", 20, 25'000},
    {"1ms/T.", 20, 50'000},
    {"2ms/T.", 20, 100'000},
    {"5ms/T.", 16, 312'500},
    {"10ms/T.", 16, 625'000},
    {"20ms/T.", 16, 1'250'000},
    {"40ms/T.", 16, 2'500'000},
    {"75ms/T.", 24, 3'125'000},
}};

// Source + edge + 16 * timebase, plus 1 in two-channel mode; summed in 32 bits and taken
// as a byte. Valid settings give 0..189.
constexpr std::uint8_t Steuerbyte(std::uint8_t Triggerquelle, std::uint8_t Flanke,
                                  std::int32_t Zeitbasis, std::uint8_t ZweiKanal)
{
    const std::int32_t sum = Triggerquelle + Flanke + 16 * Zeitbasis + (ZweiKanal == 1 ? 1 : 0);
    return std::uint8_t(sum);
}

constexpr std::uint8_t Steuerbyte(const CaptureSettings &settings)
{
    return Steuerbyte(settings.Triggerquelle, settings.Flanke, settings.Zeitbasis,
                      settings.ZweiKanal);
}

} // namespace tarnel
