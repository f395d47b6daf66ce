// What a scope board is, in one constant per board: its name, the size of its records, its
// line, its timebases, the settings its record header carries, how its window's capture
// cycle runs, and its capture. Each scope core defines its own (kBoard) and the registry
// lists them, so that the shared machinery asks the descriptor instead of testing which
// board it has. Plain C++, no dependencies.
#pragma once

#include "board/ScopeSettings.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

namespace framing {
class FramedLine;
}
namespace record {
struct Record;
}

namespace board {

// How a scope window's capture cycle runs on its timer.
struct CycleRules {
    int intervalMs;             // from one tick of the timer to the next
    // The timer is off while a capture runs and on again at its end, so ticks never pile
    // up and an error while drawing leaves the cycle halted. Otherwise it runs on: ticks
    // that meet a capture under way leave one of them waiting, which starts the next
    // capture as soon as that one ends, and a tick while an error box is open starts none.
    bool pausesDuringCapture;
    // A single shot stops a running cycle first; otherwise it is one more capture between
    // two ticks and the cycle goes on.
    bool singleShotStops;
};

// One timebase button. The time per sample is the quotient of two exact integers, so that
// a sample's time (sample * numerator / denominator) is the double nearest the true time.
struct Timebase {
    std::string_view caption;          // as the button shows it, e.g. "25us/Teil"
    std::int64_t sampleTimeNumerator = 0;
    std::int64_t sampleTimeDenominator = 1;   // seconds per sample = numerator / denominator
    std::uint8_t requestBits = 0;      // the timebase's bits in the request's control byte
    std::int32_t delayWord = 0;        // the request's delay word, where the board has one

    constexpr double secondsPerSample() const
    {
        return double(sampleTimeNumerator) / double(sampleTimeDenominator);
    }
    constexpr double sampleTime(int sample) const
    {
        return double(sample * sampleTimeNumerator) / double(sampleTimeDenominator);
    }
};

// The settings a record's header carries after the edge, in this order. `Channels` only
// where the channels are a setting; the board's first read of a reply is `Threshold` or
// `Head`.
enum class HeaderKey { Channels, Threshold, Level, Head };

struct ScopeBoard {
    std::string_view name;      // "tarnel": in record files, file names and on the command line
    int samplesPerChannel;
    CycleRules cycle;
    std::string_view lineMode;  // the mode string after the port's name: ",38400,N,8,1"
    std::span<const Timebase> timebases;
    std::span<const HeaderKey> headerKeys;
    HeaderKey firstRead;        // which header key holds the reply's first byte
    // One capture on the framed line, as the board's window makes it: the request the
    // settings make, every read of the reply, and the record of it, stamped `captured`.
    // Throws before anything is sent when a setting does not fit the board's request.
    record::Record (*capture)(framing::FramedLine &line, const ScopeSettings &settings,
                              std::chrono::sys_time<std::chrono::milliseconds> captured);
    int channels = 2;           // channels of a capture where the header names none
    int startLevel = 0;         // the trigger level of a capture that names none, where it has one

    constexpr bool carries(HeaderKey key) const
    {
        for (const HeaderKey k : headerKeys)
            if (k == key)
                return true;
        return false;
    }
    // Channels of a capture with these settings: as chosen where they are a setting.
    constexpr int channelsOf(const ScopeSettings &settings) const
    {
        return carries(HeaderKey::Channels) ? settings.channels : channels;
    }
    // Bytes of a whole reply: the first read and every channel's samples.
    constexpr int replyBytes(int chosenChannels) const
    {
        return 1 + samplesPerChannel * (carries(HeaderKey::Channels) ? chosenChannels : channels);
    }
};

} // namespace board
