// Runs a board model on the master side of a new pseudo-terminal, in a thread of its own,
// until destroyed. Programs and tests open the slave side (devicePath()) through the real
// serial line layer.
#pragma once

#include "simulator/BoardModel.h"

#include <chrono>
#include <memory>
#include <string>

struct BoardServerOptions {
    bool fast = false;     // send at once and skip the board's working delays
    bool verbose = false;  // print each byte received to stderr
};

class BoardServer {
public:
    // Throws std::runtime_error when no pseudo-terminal can be made.
    BoardServer(std::unique_ptr<BoardModel> model, BoardServerOptions options = {});
    ~BoardServer();
    BoardServer(const BoardServer &) = delete;
    BoardServer &operator=(const BoardServer &) = delete;

    // Path of the slave side, e.g. "/dev/pts/7".
    const std::string &devicePath() const;
    // When the last byte of a reply went onto the line, for benchmarks that time what a
    // host does after it; the clock's epoch before the first.
    std::chrono::steady_clock::time_point lastByteSentAt() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
