// The list of boards: one line per board in Registry.cpp. Everything that runs a board by
// its name (the command line, the Python library, the network bridge, the record reader's
// list of boards) asks here.
#pragma once

#include "board/IoBoard.h"
#include "board/ScopeBoard.h"

#include <span>
#include <string_view>
#include <vector>

namespace registry {

// Every scope board, in the order the programs list them.
std::span<const board::ScopeBoard *const> scopeBoards();
// The board of that name, or nullptr.
const board::ScopeBoard *findScopeBoard(std::string_view name);

// Every I/O board, and the one of that name or nullptr.
std::span<const board::IoBoard *const> ioBoards();
const board::IoBoard *findIoBoard(std::string_view name);

// Every board's name, the scopes first: "tarnel", "borvis", "varo".
std::vector<std::string_view> boardNames();

} // namespace registry
