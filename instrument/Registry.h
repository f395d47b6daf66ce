// The list of scope boards: one line per board in Registry.cpp.
#pragma once

#include "ScopeBoard.h"

#include <span>
#include <string_view>

namespace instrument {

// Every scope board, in the order the programs list them; record::Board numbers them in
// this order.
std::span<const ScopeBoard *const> scopeBoards();
// The board of that name, or nullptr.
const ScopeBoard *findScopeBoard(std::string_view name);

} // namespace instrument
