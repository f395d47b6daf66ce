// One capture: the request goes out, the board answers with 903 bytes:
//
//   offset 0        head byte (shown, otherwise unused)
//   offset 1..451   channel A, 451 samples 0..255
//   offset 452..902 channel B, 451 samples
//
// No header, length, checksum or end mark. Every read is made and stored unchanged, even
// when earlier ones found no byte; the verdict says how many bytes did arrive.
#pragma once

#include "borvis/core/Request.h"
#include "borvis/core/Settings.h"
#include "framing/FramedLine.h"

#include <array>
#include <cstdint>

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
    std::int32_t head = 0;        // what the first read returned
    framing::ReplyVerdict reply;  // how much of the 903 bytes came, and whether more followed
};

// Runs one exchange on the framed line: the request, then every read of the reply into the
// head byte and `record`, whatever the earlier reads returned (FramedLine::exchange).
AufnahmeResult Aufnahme(framing::FramedLine &line, const Request &request, Record &record);

// Control byte, request and exchange in one: what a capture handler runs. Throws
// RangeError before anything is sent when the level or the settings do not fit.
AufnahmeResult capture(framing::FramedLine &line, const CaptureSettings &settings,
                       std::int32_t level, Record &record);

} // namespace borvis
