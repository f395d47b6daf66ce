// The capture settings the window chooses and every capture reads afresh, and the
// timebase table that sets three of them together.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace borvis {

// Trigger source, bits 1 and 2 of the control byte.
inline constexpr std::uint8_t kSourceA = 0;
inline constexpr std::uint8_t kSourceB = 2;
inline constexpr std::uint8_t kSourceExternal = 4;

// Trigger edge, bit 0 of the control byte.
inline constexpr std::uint8_t kEdgeRising = 0;
inline constexpr std::uint8_t kEdgeFalling = 1;

// The trigger level field's text when the window opens, the level of a capture that names none.
inline constexpr const char *kStartLevelText = "123";

struct CaptureSettings {
    std::uint8_t Triggerquelle = kSourceA;
    std::uint8_t Flanke = kEdgeRising;
    std::int32_t Verzoegerung = 0;   // the board's delay word of the timebase
    std::uint8_t Zeitbit4 = 0;       // 16 from 1 ms per division on
    std::uint8_t Zeitbit3 = 0;       // 8 from 10 ms per division on
};

// Samples drawn per division: a sample stands for the division's time / 15.
inline constexpr std::int64_t kSamplesPerDivision = 15;

struct Timebase {
    std::string_view caption;  // time per division (of 15 sample intervals)
    std::int32_t Verzoegerung;
    std::uint8_t Zeitbit4;
    std::uint8_t Zeitbit3;
    std::int64_t microsecondsPerDivision;   // the caption's time
};

// The delay words do not scale with the captions; the board expects exactly these.
inline constexpr std::array<Timebase, 10> kTimebases{{
    {"50us/Teil", 0, 0, 0, 50},
    {"100us/Teil", 3, 0, 0, 100},
    {"200us/Teil", 9, 0, 0, 200},
    {"500us/Teil", 25, 0, 0, 500},
    {"1ms/Teil", 52, 16, 0, 1'000},
    {"2ms/Teil", 106, 16, 0, 2'000},
    {"5ms/Teil", 272, 16, 0, 5'000},
    {"10ms/Teil", 555, 16, 8, 10'000},
    {"20ms/Teil", 1120, 16, 8, 20'000},
    {"50ms/Teil", 2200, 16, 8, 50'000},
}};

inline void applyTimebase(CaptureSettings &settings, const Timebase &timebase)
{
    settings.Verzoegerung = timebase.Verzoegerung;
    settings.Zeitbit4 = timebase.Zeitbit4;
    settings.Zeitbit3 = timebase.Zeitbit3;
}

} // namespace borvis
