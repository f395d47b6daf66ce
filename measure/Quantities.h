// Every value the measurement window and boardctl's measurement rows show for a channel,
// in the one order both use, with its German caption and its CSV field name:
//
//   Minimum  Maximum  Spitze-Spitze  Mittelwert  Periode   Frequenz      (as before)
//   min      max      pp             mean        period_s  frequency_hz
//   RMS (AC)  Tastverhältnis  Anstiegszeit  Abfallzeit  Grundfrequenz (FFT)
//   rms  duty_percent    rise_s        fall_s      fundamental_hz
//
//   channelValues(samples, secondsPerSample)[Quantity::Rms] -> the value in its unit
//   (sample units, seconds, hertz or percent), nullopt where it does not exist; all
//   nullopt for a channel without data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace measure {

enum class Quantity {
    Minimum, Maximum, PeakToPeak, Mean, Period, Frequency,
    Rms, DutyCycle, RiseTime, FallTime, Fundamental,
};
inline constexpr int kQuantityCount = int(Quantity::Fundamental) + 1;

enum class Unit { Level, Seconds, Hertz, Percent };

struct QuantityInfo {
    Quantity quantity;
    const char *caption;   // UTF-8
    const char *field;
    Unit unit;
    int decimals;          // for Level and Percent
};

inline constexpr std::array<QuantityInfo, kQuantityCount> kQuantities = {{
    {Quantity::Minimum, "Minimum", "min", Unit::Level, 0},
    {Quantity::Maximum, "Maximum", "max", Unit::Level, 0},
    {Quantity::PeakToPeak, "Spitze-Spitze", "pp", Unit::Level, 0},
    {Quantity::Mean, "Mittelwert", "mean", Unit::Level, 1},
    {Quantity::Period, "Periode", "period_s", Unit::Seconds, 0},
    {Quantity::Frequency, "Frequenz", "frequency_hz", Unit::Hertz, 0},
    {Quantity::Rms, "RMS (AC)", "rms", Unit::Level, 1},
    {Quantity::DutyCycle, "Tastverhältnis", "duty_percent", Unit::Percent, 1},
    {Quantity::RiseTime, "Anstiegszeit", "rise_s", Unit::Seconds, 0},
    {Quantity::FallTime, "Abfallzeit", "fall_s", Unit::Seconds, 0},
    {Quantity::Fundamental, "Grundfrequenz (FFT)", "fundamental_hz", Unit::Hertz, 0},
}};

using ChannelValues = std::array<std::optional<double>, kQuantityCount>;

ChannelValues channelValues(std::span<const std::int32_t> samples, double secondsPerSample);

inline const std::optional<double> &valueOf(const ChannelValues &values, Quantity quantity)
{
    return values[std::size_t(quantity)];
}

} // namespace measure
