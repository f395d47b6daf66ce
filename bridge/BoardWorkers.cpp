// The worker of each kind of board: the VARO board polls, the scopes capture.
#include "bridge/BoardWorker.h"

#include "bridge/ScopeWorker.h"
#include "bridge/VaroWorker.h"
#include "registry/Registry.h"

namespace bridge {

std::unique_ptr<BoardWorker> makeBoardWorker(const BoardConfig &board, BoardOutput &output, Log &log)
{
    if (registry::findScopeBoard(board.kind))
        return std::make_unique<ScopeWorker>(board, output, log);
    return std::make_unique<VaroWorker>(board, output, log);
}

} // namespace bridge
