// One capture: the request goes out, the board answers with 903 bytes:
//
//   offset 0        head byte (shown, otherwise unused)
//   offset 1..451   channel A, 451 samples 0..255
//   offset 452..902 channel B, 451 samples
//
// No header, length, checksum or end mark. Every read is made and stored unchanged, even
// when earlier ones found no byte; the result says how many bytes did arrive.
#pragma once

#include "Request.h"
#include "Settings.h"

#include <array>
#include <cstdint>

class SerialLine;

namespace borvis {

inline constexpr int kSamplesPerChannel = 451;
inline constexpr int kReplyBytes = 1 + 2 * kSamplesPerChannel;

using Samples = std::array<std::int32_t, kSamplesPerChannel>;

// The last record; all zeros before the first capture.
struct Record {
    Samples WerteA{};
    Samples WerteB{};
};

struct AufnahmeResult {
    std::int32_t head = 0;      // what the first read returned
    int bytesReceived = 0;      // reads that gave a byte, of kReplyBytes
    bool moreFollowed = false;  // bytes came after the 903rd: the record likely lies shifted

    bool complete() const { return bytesReceived == kReplyBytes; }
};

// Empties the receive buffer so that a late reply cannot shift this record (first waiting
// for a quiet line when the last reply was short or too long), sends the request, reads
// the reply into `record` and looks briefly for bytes beyond it.
AufnahmeResult Aufnahme(SerialLine &line, const Request &request, Record &record);

// Control byte, request and exchange in one: what a capture handler runs. Throws
// RangeError before anything is sent when the level or the settings do not fit.
AufnahmeResult capture(SerialLine &line, const CaptureSettings &settings, std::int32_t level,
                       Record &record);

} // namespace borvis
