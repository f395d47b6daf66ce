// The gathering wait of a backend that has no better one.
#include "serial/PortBackend.h"

#include <thread>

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
