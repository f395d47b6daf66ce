// The simulated Tarnel scope board: answers a capture request with its trigger threshold
// and a record of 2050 samples per channel, a sine on channel A and a square wave on B.
#pragma once

#include "simulator/BoardModel.h"

#include <memory>
#include <ostream>

std::unique_ptr<BoardModel> makeTarnelBoard(std::ostream &out);
