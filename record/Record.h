// A captured record of either scope as a plain value, independent of any window: what the
// record file holds. Samples are the values the line's reads returned; a read that found
// no byte is kNoData (the serial line's no-data value) and is written as an empty field.
//
//   Record r;                      // board, captured time, timebase caption, ...
//   r.a, r.b                       // channel samples; b is empty for a one-channel record
//   r.board->samplesPerChannel     // 2050 (tarnel) or 451 (borvis): the board's descriptor
#pragma once

#include "board/ScopeBoard.h"
#include "framing/ReplyVerdict.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace record {

using board::Edge;
using board::TriggerSource;
// The scope boards a reader knows, as the registry lists them.
using KnownBoards = std::span<const board::ScopeBoard *const>;

// UTC with millisecond resolution.
using Timestamp = std::chrono::sys_time<std::chrono::milliseconds>;

// What a read returns when no byte came (SerialLine::kNoData).
inline constexpr std::int32_t kNoData = -1;

// Bytes of the reply that arrived, of those expected, and whether more followed: the
// verdict the capture gave (framing/ReplyVerdict.h).
using Reply = framing::ReplyVerdict;

struct Record {
    const board::ScopeBoard *board = nullptr;   // the board's descriptor
    Timestamp captured{};
    std::string timebase;            // the timebase button's caption, e.g. "25us/Teil"
    double secondsPerSample = 0;     // time between two samples
    TriggerSource triggerSource = TriggerSource::A;
    Edge edge = Edge::Rising;
    int channels = 2;                // tarnel: 1 or 2; borvis: always 2
    std::int32_t threshold = 0;      // tarnel: threshold the board reported (first read)
    std::int32_t level = 0;          // borvis: trigger level sent, 0..255
    std::int32_t head = 0;           // borvis: head byte of the reply (first read)
    Reply reply;
    std::vector<std::int32_t> a;     // channel A, board->samplesPerChannel samples
    std::vector<std::int32_t> b;     // channel B, the same; empty when channels == 1

    bool operator==(const Record &) const = default;
};

// The board of that name among `known`, or nullptr.
const board::ScopeBoard *findBoard(KnownBoards known, std::string_view name);

// A channel's samples of the record into an array of the board's length; throws
// std::invalid_argument when the lengths differ.
void copyChannel(const std::vector<std::int32_t> &from, std::span<std::int32_t> to);

// Current time, truncated to milliseconds.
Timestamp now();
// "2026-12-16T14:55:02.123Z".
std::string formatTimestamp(Timestamp time);
// "2026-12-16-145502", the stamp of proposed file names.
std::string fileStamp(Timestamp time);

} // namespace record
