// The network ports' module: its entry point, the only name it shows.
#include "serial/NetworkPortModule.h"

#include "serial/NetworkPort.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) PortBackend *
boardhostOpenNetworkPort(const std::string &name, const PortConfig &config, OpenFailure &failure)
{
    return NetworkPort::open(name, config, failure).release();
}

// The loader looks the entry point up by name: the two must agree.
static_assert(std::is_same_v<decltype(&boardhostOpenNetworkPort), OpenNetworkPortEntry>);
