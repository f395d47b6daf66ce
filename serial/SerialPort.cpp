// The six serial line operations over a PortBackend, with the receive buffer and the
// time-out rules of READBYTE.
#include "SerialPort.h"

#include "ModeString.h"

#include <algorithm>
#include <iostream>

namespace {
constexpr int kOpened = 1;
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
            m_lastOpenFailure = {};
            return kOpened;
        }
        failure = {OpenFailure::Kind::BadSettings, device, whyNot};
    } else if (std::unique_ptr<PortBackend> port = openPortBackend(device, config, failure)) {
        // Only now that the new port is open does the old one go.
        m_port = std::move(port);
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
    if (!m_port)
        return;
    const auto deadline = PortBackend::Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::string whyGone;
    switch (m_port->writeByte(static_cast<unsigned char>(value), deadline, whyGone)) {
    case PortBackend::IoStatus::Done:
        break;
    case PortBackend::IoStatus::TimedOut:
        m_diagnostics << "serial: " << m_port->name() << ": output stalled, byte dropped" << std::endl;
        break;
    case PortBackend::IoStatus::Gone:
        closeAfterLoss(whyGone);
        break;
    }
}

int SerialPort::READBYTE()
{
    if (m_readPos == m_endPos && !refill())
        return kNoData;
    return m_buffer[m_readPos++];
}

// Fills the empty buffer with whatever has arrived, waiting up to the time-out for the
// first byte (not at all once a read has timed out). False when nothing came.
bool SerialPort::refill()
{
    if (!m_port)
        return false;
    const auto now = PortBackend::Clock::now();
    const auto deadline = m_timedOut ? now : now + std::chrono::milliseconds(m_timeoutMs);
    size_t count = 0;
    std::string whyGone;
    switch (m_port->readSome(m_buffer, deadline, count, whyGone)) {
    case PortBackend::IoStatus::Done:
        m_readPos = 0;
        m_endPos = count;
        return true;
    case PortBackend::IoStatus::TimedOut:
        m_timedOut = true;
        return false;
    case PortBackend::IoStatus::Gone:
        closeAfterLoss(whyGone);
        return false;
    }
    return false;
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
}
