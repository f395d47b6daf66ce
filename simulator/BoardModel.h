// A simulated board: it takes the bytes the host sends, one at a time, and says what it
// answers. The server (BoardServer) owns the pseudo-terminal, the timing and the pacing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BoardReply {
    // How long the board works before the first byte of this reply goes out
    // (recording time, say). Skipped when the server runs fast.
    std::chrono::milliseconds delay{0};
    std::vector<std::uint8_t> bytes;
};

class BoardModel {
public:
    virtual ~BoardModel() = default;
    // The board's line rate; the server paces replies at 10 bits per byte of it.
    virtual int baud() const = 0;
    // One byte from the host. Returns what the board sends in answer, possibly nothing.
    virtual BoardReply receive(std::uint8_t byte) = 0;
    // A line of boardsim's --control input, from another thread than receive()'s: sets
    // what the board measures from then on. Nothing, or why the line was not taken.
    virtual std::optional<std::string> control(std::string_view line)
    {
        return "this board takes no control line: " + std::string(line);
    }
};
