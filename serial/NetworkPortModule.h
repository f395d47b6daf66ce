// Network ports come from a module of their own that a program loads the first time it
// opens one, so that libgensio and what it pulls in cost nothing to the programs' start.
// The module's one entry point, and the loader on the programs' side.
#pragma once

#include "serial/ModeString.h"
#include "serial/OpenFailure.h"
#include "serial/PortBackend.h"

#include <memory>
#include <string>

// The module's file, in the programs' module folder (modules/ProgramModule.h).
inline constexpr const char *kNetworkPortModule = "libboardhost-network.so";
// Its entry point: opens the network port `name` as NetworkPort::open does; the caller
// owns what it returns.
inline constexpr const char *kNetworkPortEntry = "boardhostOpenNetworkPort";
using OpenNetworkPortEntry = PortBackend *(*)(const std::string &name, const PortConfig &config,
                                              OpenFailure &failure);

// Opens the network port `name` through the module, loading it on first use (from any
// thread). A module that cannot be loaded fails the open with the loader's reason.
std::unique_ptr<PortBackend> openNetworkPort(const std::string &name, const PortConfig &config,
                                             OpenFailure &failure);
