// One capture: the request to the board, its reply and the record it fills.
//
// Request (host to board): 0xAA, control byte (Settings.h).
// Reply (board to host): threshold byte, 2050 samples of channel A, and in two-channel
// mode 2050 samples of channel B. No header, length or checksum: the host knows the
// length from the control byte it sent.
#pragma once

#include "framing/FramedLine.h"
#include "tarnel/core/Settings.h"

#include <array>
#include <cstdint>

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

struct CaptureResult {
    std::int32_t threshold = 0;   // the first read, as returned
    framing::ReplyVerdict reply;  // how much of the reply came, and whether more followed
};

// Reply length in bytes for the channel mode: 2051 or 4101.
constexpr int replyLength(std::uint8_t ZweiKanal)
{
    return 1 + kSamplesPerChannel * (ZweiKanal == 1 ? 2 : 1);
}

// Runs one exchange on the framed line: the request, then every read of the reply into the
// threshold and the record, whatever the earlier reads returned (FramedLine::exchange).
CaptureResult Aufnahme(framing::FramedLine &line, const CaptureSettings &settings, Record &record);

} // namespace tarnel
