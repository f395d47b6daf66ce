// The one place that picks a backend for a port's name.
#include "PortBackend.h"

#include "PosixPort.h"

std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure)
{
    return PosixPort::open(device, config, failure);
}
