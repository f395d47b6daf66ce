// The one place that picks a backend for a port's name: a network port by its scheme
// (rfc2217://, tcp://), else the platform's own serial ports.
#include "serial/PortBackend.h"

#include "serial/NetworkAddress.h"

#ifdef _WIN32
#include "serial/Win32Port.h"
#else
#include "serial/PosixPort.h"
#endif

#ifdef BOARDHOST_NETWORK_PORTS
#include "serial/NetworkPortModule.h"
#endif

std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure)
{
    if (isNetworkPortName(device)) {
#ifdef BOARDHOST_NETWORK_PORTS
        return openNetworkPort(device, config, failure);
#else
        failure = {OpenFailure::Kind::Other, device,
                   "network ports are not available: this build has no libgensio"};
        return nullptr;
#endif
    }
#ifdef _WIN32
    return Win32Port::open(device, config, failure);
#else
    return PosixPort::open(device, config, failure);
#endif
}
