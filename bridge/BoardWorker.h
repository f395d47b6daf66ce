// One board served on a thread of its own, so that a slow board or one that went away
// never delays another: it opens the board's port (again, after it went away), polls or
// captures on its period, and says what it finds through a BoardOutput. Commands arrive
// from the network thread, are checked whole there and are applied on the board's thread.
#pragma once

#include "bridge/Config.h"
#include "bridge/Log.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bridge {

// Where a worker's findings go: the bridge turns them into the board's topics.
class BoardOutput {
public:
    virtual ~BoardOutput() = default;
    virtual void state(const std::string &board, std::string json) = 0;
    virtual void availability(const std::string &board, bool online) = 0;
    virtual void record(const std::string &board, std::string text) = 0;
};

class BoardWorker {
public:
    virtual ~BoardWorker() = default;
    virtual void start() = 0;
    // Ends the exchange under way promptly and joins the thread.
    virtual void stop() = 0;
    // A command for the board: nothing when taken, else what is wrong with it (and then
    // nothing of it reaches the board).
    virtual std::optional<std::string> command(std::string_view payload) = 0;
};

// The worker of a board of the configuration's kind.
std::unique_ptr<BoardWorker> makeBoardWorker(const BoardConfig &board, BoardOutput &output, Log &log);

} // namespace bridge
