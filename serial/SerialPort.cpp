// The six serial line operations over a PortBackend, with the receive buffer and the
// time-out rules of READBYTE.
#include "serial/SerialPort.h"

#include "serial/ModeString.h"

#include <algorithm>
#include <chrono>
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
    m_exchangeBegins = true;
    OpenFailure failure;
    if (m_port && m_port->isSamePort(device)) {
        std::string whyNot;
        if (m_port->applyConfig(config, whyNot)) {
            m_config = config;
            m_lastOpenFailure = {};
            m_lostDevice.clear();
            return kOpened;
        }
        failure = {OpenFailure::Kind::BadSettings, device, whyNot};
    } else if (std::unique_ptr<PortBackend> port = openPortBackend(device, config, failure)) {
        // Only now that the new port is open does the old one go.
        usePort(std::move(port), device, config);
        return kOpened;
    }
    m_lastOpenFailure = failure;
    m_diagnostics << "serial: cannot open " << asked << failure.text() << std::endl;
    return 0;
}

void SerialPort::usePort(std::unique_ptr<PortBackend> port, const std::string &device,
                         const PortConfig &config)
{
    m_port = std::move(port);
    m_port->watch(&m_abandon);
    m_device = device;
    m_config = config;
    m_lostDevice.clear();
    m_lastOpenFailure = {};
    dropBuffer();
    m_timedOut = false;
}

void SerialPort::CLOSECOM()
{
    closePort();
    m_lostDevice.clear();
}

void SerialPort::closePort()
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
    reopenLostPort();
    dropBuffer();
    m_timedOut = false;
    if (m_port)
        m_port->dropInput();
}

void SerialPort::SENDBYTE(int value)
{
    reopenLostPort();
    m_timedOut = false;
    if (!m_port || m_abandon.isSet())
        return;
    const auto deadline = PortBackend::Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::string whyGone;
    switch (m_port->writeByte(static_cast<unsigned char>(value), deadline, whyGone)) {
    case PortBackend::IoStatus::Done:
    case PortBackend::IoStatus::Stopped:
        return;
    case PortBackend::IoStatus::TimedOut:
        m_diagnostics << "serial: " << m_port->name() << ": output stalled, byte dropped" << std::endl;
        return;
    case PortBackend::IoStatus::Gone:
        closeAfterLoss(whyGone);
        return;
    }
}

int SerialPort::READBYTE()
{
    if (m_bytesDue > 0)
        --m_bytesDue;
    const int value = m_readPos == m_endPos && !refill() ? kNoData : m_buffer[m_readPos++];
    // The reply is under way: the next send or clear begins another exchange.
    m_exchangeBegins = true;
    return value;
}

void SerialPort::expectBytes(int count)
{
    m_bytesDue = std::max(0, count);
    m_replyUnderWay = false;
    m_replyRead = 0;
}

void SerialPort::setWaitsAbandoned(bool abandoned)
{
    if (abandoned)
        m_abandon.set();
    else
        m_abandon.reset();
}

// Keeps what a backend's read gave; closes the port when it went away.
PortBackend::IoStatus SerialPort::took(PortBackend::IoStatus status, size_t count,
                                       const std::string &whyGone)
{
    if (status == PortBackend::IoStatus::Done) {
        m_readPos = 0;
        m_endPos = count;
        m_replyRead += count;
    } else if (status == PortBackend::IoStatus::Gone) {
        closeAfterLoss(whyGone);
    }
    return status;
}

// One read of what has arrived, waiting until `deadline` for the first byte.
PortBackend::IoStatus SerialPort::readUntil(PortBackend::Clock::time_point deadline)
{
    size_t count = 0;
    std::string whyGone;
    const PortBackend::IoStatus status = m_port->readSome(m_buffer, deadline, count, whyGone);
    return took(status, count, whyGone);
}

// Fills the empty buffer with whatever has arrived, waiting up to the time-out for the
// first byte (not at all once a read has timed out). False when nothing came.
bool SerialPort::refill()
{
    if (!m_port || m_abandon.isSet())
        return false;
    const auto now = PortBackend::Clock::now();
    const auto deadline = m_timedOut ? now : now + std::chrono::milliseconds(m_timeoutMs);
    if (m_bytesDue > 0 && m_replyUnderWay && !m_timedOut) {
        // Once the reply has begun, bytes already there are taken at once; otherwise its
        // next bytes may gather for their line time (this read's byte is one of those due,
        // hence + 1). The first byte, and the last few, are waited for as they come, so
        // that neither the reply's start nor its end is taken late: a gather that ran to
        // the reply's last byte would end up to a byte time after it, and later still
        // when the board falls behind the line's rate.
        switch (readUntil(now)) {
        case PortBackend::IoStatus::Done:
            return true;
        case PortBackend::IoStatus::Gone:
        case PortBackend::IoStatus::Stopped:
            return false;
        case PortBackend::IoStatus::TimedOut:
            break;
        }
        // A reply that came faster than the line carries it (a board or a driver handing
        // over bursts) is not paced by the line: its next bytes are read as they come.
        const auto lineCarried = (now - m_replyBegan) / byteTime() + 1;
        const bool burst = m_replyRead > size_t(lineCarried) + kMaxGatherBytes;
        const int gathered = std::min(m_bytesDue + 1 - kMinGatherBytes, kMaxGatherBytes);
        if (gathered >= kMinGatherBytes && !burst) {
            size_t count = 0;
            std::string whyGone;
            const auto gatherEnd = std::min(deadline, now + gathered * byteTime());
            const PortBackend::IoStatus status =
                m_port->gather(m_buffer, size_t(gathered), gatherEnd, count, whyGone);
            switch (took(status, count, whyGone)) {
            case PortBackend::IoStatus::Done:
                return true;
            case PortBackend::IoStatus::Gone:
            case PortBackend::IoStatus::Stopped:
                return false;
            case PortBackend::IoStatus::TimedOut:
                break;
            }
        }
    }
    switch (readUntil(deadline)) {
    case PortBackend::IoStatus::Done:
        if (!m_replyUnderWay)
            m_replyBegan = PortBackend::Clock::now();
        m_replyUnderWay = true;
        return true;
    case PortBackend::IoStatus::TimedOut:
        m_timedOut = true;
        return false;
    case PortBackend::IoStatus::Gone:
    case PortBackend::IoStatus::Stopped:
        return false;
    }
    return false;
}

void SerialPort::closeAfterLoss(const std::string &whyGone)
{
    m_diagnostics << "serial: " << m_port->name() << " went away (" << whyGone
                  << "); port closed, waiting for it to come back" << std::endl;
    m_lostDevice = m_device;
    m_lostConfig = m_config;
    closePort();
    // Not within the exchange that noticed the loss: a request must not go out half on the
    // old port and half on the new one.
    m_exchangeBegins = false;
}

void SerialPort::reopenLostPort()
{
    const bool begins = m_exchangeBegins;
    m_exchangeBegins = false;
    if (!begins || m_port || m_lostDevice.empty())
        return;
    OpenFailure failure;
    if (std::unique_ptr<PortBackend> port = openPortBackend(m_lostDevice, m_lostConfig, failure)) {
        const std::string device = m_lostDevice;
        usePort(std::move(port), device, m_lostConfig);
        m_diagnostics << "serial: " << device << " is back; port opened again" << std::endl;
    }
}

bool SerialPort::byteWithin(int byteTimes)
{
    if (m_readPos < m_endPos)
        return true;
    if (!m_port || m_abandon.isSet())
        return false;
    return readUntil(PortBackend::Clock::now() + byteTime() * std::max(0, byteTimes))
           == PortBackend::IoStatus::Done;
}

void SerialPort::dropUntilQuiet(int quietMs, int byteTimes)
{
    dropBuffer();
    m_timedOut = false;
    using Clock = PortBackend::Clock;
    const Clock::duration guard = std::max<Clock::duration>(std::chrono::milliseconds(quietMs),
                                                             byteTime() * std::max(0, byteTimes));
    // A line that never falls quiet costs at most the read time-out (or one guard time).
    const Clock::time_point giveUp =
        Clock::now() + std::max<Clock::duration>(std::chrono::milliseconds(m_timeoutMs), guard);
    // Each byte that comes is dropped and starts the quiet time again.
    while (m_port && !m_abandon.isSet() && Clock::now() < giveUp
           && readUntil(std::min(Clock::now() + guard, giveUp)) == PortBackend::IoStatus::Done) {
    }
    dropBuffer();
}

// The time one byte takes on the line: start bit, data bits, parity bit, stop bits.
PortBackend::Clock::duration SerialPort::byteTime() const
{
    const int bits = 1 + m_config.dataBits + (m_config.parity == Parity::None ? 0 : 1)
                     + m_config.stopBits;
    return std::chrono::duration_cast<PortBackend::Clock::duration>(
        std::chrono::duration<double>(double(bits) / std::max(1, m_config.baud)));
}

void SerialPort::dropBuffer()
{
    m_readPos = 0;
    m_endPos = 0;
    m_bytesDue = 0;
}
