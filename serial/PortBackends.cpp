// The one place that picks a backend for a port's name: the platform's own serial ports.
#include "PortBackend.h"

#ifdef _WIN32
#include "Win32Port.h"
#else
#include "PosixPort.h"
#endif

std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure)
{
#ifdef _WIN32
    return Win32Port::open(device, config, failure);
#else
    return PosixPort::open(device, config, failure);
#endif
}
