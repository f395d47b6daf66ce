// The Borvis scope board. The host asks for a capture with five bytes:
//
//   0xAA  control  level  delay-high  delay-low
//
// control: bit 0 edge (1 falling), bits 1-2 source (0 channel A, 2 channel B, 4 external
// input), bits 3-4 range bits, bits 5-7 clear; level: trigger threshold 0..255; the delay
// word (high byte first) names the timebase. The board records 30 divisions of 15 samples
// and answers with 903 bytes: a head byte (1 triggered, 0 free-running because the level
// was never crossed), 451 samples of channel A, 451 of channel B.
//
// Channel A carries a 2 kHz sine, channel B a 700 Hz triangle, sampled at the timebase's
// rate; the external input is wired to channel A's signal. The record is placed so that
// the source crosses the level on the chosen edge at sample kTriggerSample.
#pragma once

#include "simulator/BoardModel.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>

class BorvisBoard : public BoardModel {
public:
    static constexpr std::uint8_t kStart = 0xAA;
    static constexpr int kRequestBytes = 5;
    static constexpr int kSamples = 451;
    static constexpr int kReplyBytes = 1 + 2 * kSamples;
    static constexpr int kTriggerSample = 15;   // one division in
    static constexpr int kDivisions = 30;
    static constexpr int kSamplesPerDivision = 15;

    int baud() const override { return 38400; }
    // Collects a request; bytes before a start byte are dropped, so the board falls back
    // in step at the next 0xAA.
    BoardReply receive(std::uint8_t byte) override;

    // Time per division for a delay word; unknown words take the nearest known one.
    static std::chrono::microseconds divisionTime(int delayWord);

private:
    BoardReply capture();

    std::array<std::uint8_t, kRequestBytes> m_request{};
    int m_received = 0;
    double m_freeRunStartS = 0;   // where an untriggered record starts; moves on each time
};

std::unique_ptr<BoardModel> makeBorvisBoard(std::ostream &out);
