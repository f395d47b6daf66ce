// The simulated boards that boardsim and the tests can run, by name.
#pragma once

#include "simulator/BoardModel.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Model names boardsim accepts, in the order its usage text lists them.
std::vector<std::string> boardModelNames();
// A new model by name, or nullptr for an unknown one. Models that report what the host
// did to them (the I/O board's outputs) write it to `out`.
std::unique_ptr<BoardModel> makeBoardModel(const std::string &name, std::ostream &out);
