// One capture: the request to the board, its reply and the record it fills.
//
// Request (host to board): 0xAA, control byte (Settings.h).
// Reply (board to host): threshold byte, 2050 samples of channel A, and in two-channel
// mode 2050 samples of channel B. No header, length or checksum: the host knows the
// length from the control byte it sent.
#pragma once

#include "Settings.h"

#include <array>
#include <cstdint>

class SerialLine;

namespace tarnel {

inline constexpr int kSamplesPerChannel = 2050;
inline constexpr int kRequestStart = 0xAA;

using Samples = std::array<std::int32_t, kSamplesPerChannel>;

// The last record. Every element holds exactly what the read returned, no-data values
// included. WerteB is rewritten only by a two-channel capture.
struct Record {
    Samples WerteA{};
    Samples WerteB{};
};

// How much of the reply came: reads that returned a byte, of the reads made, and whether
// further bytes followed the expected count (the record then likely lies shifted).
struct ReplyStatus {
    int received = 0;
    int expected = 0;
    bool moreFollowed = false;
    bool complete() const { return received == expected; }
};

struct CaptureResult {
    std::int32_t threshold = 0;   // the first read, as returned
    ReplyStatus reply;
};

// Reply length in bytes for the channel mode: 2051 or 4101.
constexpr int replyLength(std::uint8_t ZweiKanal)
{
    return 1 + kSamplesPerChannel * (ZweiKanal == 1 ? 2 : 1);
}

// Runs one exchange: drops stale received bytes (first waiting for a quiet line when the
// last reply was short or too long), sends the request, makes every read of the reply,
// whatever the earlier reads returned, and then looks briefly for bytes beyond it.
CaptureResult Aufnahme(SerialLine &line, const CaptureSettings &settings, Record &record);

} // namespace tarnel
