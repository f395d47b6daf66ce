// The silent board: takes every byte and never answers, like a board that is switched off
// behind a live line. For trying read time-outs.
#pragma once

#include "simulator/BoardModel.h"

#include <memory>
#include <ostream>

std::unique_ptr<BoardModel> makeSilentBoard(std::ostream &out);
