/*
 * Holds the boards' addresses in one constant array; the span views that array without copying it,
 * and the lookup walks it for an exact name.
 */
#include "Registry.h"

#include "borvis/core/Board.h"
#include "tarnel/core/Board.h"

#include <array>

namespace instrument {
namespace {

constexpr std::array<const ScopeBoard *, 2> kScopeBoards{&tarnel::kBoard, &borvis::kBoard};

} // namespace

std::span<const ScopeBoard *const> scopeBoards()
{
    return kScopeBoards;
}

const ScopeBoard *findScopeBoard(std::string_view name)
{
    for (const ScopeBoard *board : kScopeBoards)
        if (board->name == name)
            return board;
    return nullptr;
}

} // namespace instrument
