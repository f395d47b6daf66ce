// The six serial line operations over a PortBackend, with the receive buffer and the
// time-out rules of READBYTE.
#include "SerialPort.h"

#include "ModeString.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr int kOpened = 1;

// A character's time on the line: start bit, data bits, parity bit, stop bits.
PortBackend::Clock::duration byteTimeOf(const PortConfig &config)
{
    const int bits = 1 + config.dataBits + (config.parity == Parity::None ? 0 : 1) + config.stopBits;
    return std::chrono::duration_cast<PortBackend::Clock::duration>(
        std::chrono::nanoseconds(std::chrono::seconds(bits)) / config.baud);
}

} // namespace

SerialPort::SerialPort(std::ostream &diagnostics) : m_diagnostics(diagnostics) {}

SerialPort::SerialPort() : SerialPort(std::cerr) {}

SerialPort::~SerialPort() = default;

int SerialPort::OPENCOM(const std::string &mode)
{
    std::string whyNot;
    const std::optional<PortConfig> config = parseModeString(mode, &whyNot);
    if (!config) {
        m_lastOpenFailure = {OpenFailure::Kind::BadSettings, "", whyNot};
        m_diagnostics << "serial: cannot open \"" << mode << "\": " << whyNot << std::endl;
        return 0;
    }
    return open(devicePathForPort(config->portNumber), *config, "\"" + mode + "\": ");
}

int SerialPort::openDevice(const std::string &device, const PortConfig &config)
{
    return open(device, config, "");
}

int SerialPort::open(const std::string &device, const PortConfig &config, const std::string &asked)
{
    OpenFailure failure;
    if (m_port && m_port->isSamePort(device)) {
        std::string whyNot;
        if (m_port->applyConfig(config, whyNot)) {
            m_byteTime = byteTimeOf(config);
            m_lastOpenFailure = {};
            return kOpened;
        }
        failure = {OpenFailure::Kind::BadSettings, device, whyNot};
    } else if (std::unique_ptr<PortBackend> port = openPortBackend(device, config, failure)) {
        // Only now that the new port is open does the old one go.
        m_port = std::move(port);
        m_byteTime = byteTimeOf(config);
        dropBuffer();
        m_timedOut = false;
        m_lastOpenFailure = {};
        return kOpened;
    }
    m_lastOpenFailure = failure;
    m_diagnostics << "serial: cannot open " << asked << failure.text() << std::endl;
    return 0;
}

void SerialPort::CLOSECOM()
{
    m_port.reset();
    dropBuffer();
    m_timedOut = false;
}

void SerialPort::TIMEOUTS(int timeoutMs)
{
    m_timeoutMs = std::max(0, timeoutMs);
}

void SerialPort::CLEARBUFFER()
{
    dropBuffer();
    m_timedOut = false;
    if (m_port)
        m_port->dropInput();
}

void SerialPort::SENDBYTE(int value)
{
    m_timedOut = false;
    if (!m_port || m_abandoned)
        return;
    const auto deadline = PortBackend::Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::string whyGone;
    for (;;) {
        const auto sliceEnd = std::min(deadline, PortBackend::Clock::now() + kWaitSlice);
        switch (m_port->writeByte(static_cast<unsigned char>(value), sliceEnd, whyGone)) {
        case PortBackend::IoStatus::Done:
            return;
        case PortBackend::IoStatus::TimedOut:
            if (sliceEnd < deadline && !m_abandoned)
                continue;
            m_diagnostics << "serial: " << m_port->name() << ": output stalled, byte dropped" << std::endl;
            return;
        case PortBackend::IoStatus::Gone:
            closeAfterLoss(whyGone);
            return;
        }
    }
}

int SerialPort::READBYTE()
{
    if (m_bytesDue > 0)
        --m_bytesDue;
    if (m_readPos == m_endPos && !refill())
        return kNoData;
    return m_buffer[m_readPos++];
}

void SerialPort::expectBytes(int count)
{
    m_bytesDue = std::max(0, count);
}

void SerialPort::setWaitsAbandoned(bool abandoned)
{
    {
        std::lock_guard lock(m_abandonMutex);
        m_abandoned = abandoned;
    }
    m_abandonChanged.notify_all();
}

void SerialPort::sleepUntil(PortBackend::Clock::time_point until)
{
    std::unique_lock lock(m_abandonMutex);
    m_abandonChanged.wait_until(lock, until, [this] { return m_abandoned.load(); });
}

// Fills the empty buffer with whatever has arrived, waiting up to the time-out for the
// first byte (not at all once a read has timed out). False when nothing came.
bool SerialPort::refill()
{
    if (!m_port || m_abandoned)
        return false;
    const auto now = PortBackend::Clock::now();
    const auto deadline = m_timedOut ? now : now + std::chrono::milliseconds(m_timeoutMs);
    // This read's byte is one of those due, hence the + 1.
    if (m_bytesDue > 0 && !m_timedOut)
        sleepUntil(std::min(deadline, now + std::min(m_bytesDue + 1, kMaxGatherBytes) * m_byteTime));
    for (;;) {
        if (m_abandoned)
            return false;
        // Bounded slices, so that an abandoned wait ends soon whatever the backend.
        const auto sliceEnd = std::min(deadline, PortBackend::Clock::now() + kWaitSlice);
        size_t count = 0;
        std::string whyGone;
        switch (m_port->readSome(m_buffer, sliceEnd, count, whyGone)) {
        case PortBackend::IoStatus::Done:
            m_readPos = 0;
            m_endPos = count;
            return true;
        case PortBackend::IoStatus::TimedOut:
            if (sliceEnd < deadline)
                continue;
            m_timedOut = true;
            return false;
        case PortBackend::IoStatus::Gone:
            closeAfterLoss(whyGone);
            return false;
        }
    }
}

void SerialPort::closeAfterLoss(const std::string &whyGone)
{
    m_diagnostics << "serial: " << m_port->name() << " went away (" << whyGone << "); port closed"
                  << std::endl;
    CLOSECOM();
}

void SerialPort::dropBuffer()
{
    m_readPos = 0;
    m_endPos = 0;
    m_bytesDue = 0;
}
