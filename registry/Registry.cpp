#include "registry/Registry.h"

#include "borvis/core/Board.h"
#include "pendra/core/Board.h"
#include "tarnel/core/Board.h"

#include <array>

namespace registry {
namespace {

constexpr std::array<const board::ScopeBoard *, 2> kScopeBoards{&tarnel::kBoard, &borvis::kBoard};
const std::array<const board::IoBoard *, 1> kIoBoards{&pendra::kBoard};

template <typename Board>
const Board *named(std::span<const Board *const> boards, std::string_view name)
{
    for (const Board *board : boards)
        if (board->name == name)
            return board;
    return nullptr;
}

} // namespace

std::span<const board::ScopeBoard *const> scopeBoards()
{
    return kScopeBoards;
}

const board::ScopeBoard *findScopeBoard(std::string_view name)
{
    return named(scopeBoards(), name);
}

std::span<const board::IoBoard *const> ioBoards()
{
    return kIoBoards;
}

const board::IoBoard *findIoBoard(std::string_view name)
{
    return named(ioBoards(), name);
}

std::vector<std::string_view> boardNames()
{
    std::vector<std::string_view> names;
    for (const board::ScopeBoard *scope : scopeBoards())
        names.push_back(scope->name);
    for (const board::IoBoard *io : ioBoards())
        names.push_back(io->name);
    return names;
}

} // namespace registry
