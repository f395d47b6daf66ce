// The loopback board: sends every byte straight back. For trying the server and the
// serial line without a board's protocol.
#pragma once

#include "simulator/BoardModel.h"

#include <memory>
#include <ostream>

std::unique_ptr<BoardModel> makeLoopbackBoard(std::ostream &out);
