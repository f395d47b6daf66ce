// The one place that picks a backend for a port's name: a network port by its scheme
// (rfc2217://, tcp://), else the platform's own serial ports; and the gathering wait of a
// backend that has no better one.
#include "PortBackend.h"

#include "NetworkAddress.h"

#include <thread>

#ifdef _WIN32
#include "Win32Port.h"
#else
#include "PosixPort.h"
#endif

#ifdef BOARDHOST_NETWORK_PORTS
#include "NetworkPort.h"
#endif

std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure)
{
    if (isNetworkPortName(device)) {
#ifdef BOARDHOST_NETWORK_PORTS
        return NetworkPort::open(device, config, failure);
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

PortBackend::IoStatus PortBackend::gather(std::span<unsigned char> into, std::size_t wanted,
                                          Clock::time_point deadline, std::size_t &count,
                                          std::string &whyGone)
{
    (void)wanted;
    if (!m_stop)
        std::this_thread::sleep_until(deadline);
    else if (m_stop->waitUntil(deadline))
        return IoStatus::Stopped;
    return readSome(into, Clock::now(), count, whyGone);
}
