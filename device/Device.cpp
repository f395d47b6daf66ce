/*
 * Finds a board's descriptor by name, opens its port and runs captures, polls and writes on it.
 * Each of these goes through exchange(), which marks the exchange as under way, drops bytes still
 * owed from an interrupted capture, resets the counts and then calls the descriptor's function.
 * interrupt() makes the port give up its waits, under the mutex that also guards the start and end
 * of an exchange. The bytes owed and their deadline pass from an interrupted capture to the next
 * exchange.
 */
#include "device/Device.h"

#include "board/CaptureOptions.h"
#include "device/Port.h"
#include "registry/Registry.h"
#include "serial/ModeString.h"
#include "text/Quoted.h"

#include <algorithm>
#include <stdexcept>

namespace device {
namespace {

// "tarnel, borvis or varo": the registry's boards, for a message.
std::string boardList()
{
    const std::vector<std::string_view> names = registry::boardNames();
    std::string list;
    // The first name is tested for before the last, so a single name gets no " or " in front; two
    // give "a or b".
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return list;
}

} // namespace

std::unique_ptr<Device> Device::open(std::string_view board, const std::string &port, std::optional<int> timeoutMs)
{
    // From here on exactly one of the two descriptors is set, which is why the other methods test
    // one and then use the other unchecked.
    const board::ScopeBoard *scope = registry::findScopeBoard(board);
    const board::IoBoard *io = scope ? nullptr : registry::findIoBoard(board);
    if (!scope && !io)
        throw std::invalid_argument(text::quoted(board) + " is no board (" + boardList() + ")");
    std::unique_ptr<Device> opened(new Device(scope, io, timeoutMs));
    opened->openPort(port);
    return opened;
}

Device::Device(const board::ScopeBoard *scope, const board::IoBoard *io, std::optional<int> timeoutMs)
    : m_port(m_diagnostics), m_line(m_port), m_framed(m_line), m_scope(scope), m_io(io), m_timeoutMs(timeoutMs)
{
}

void Device::openPort(const std::string &port)
{
    m_portName = port;
    const std::string_view modeTail = m_scope ? m_scope->lineMode : m_io->lineMode;
    // Qualified, because the plain name would find this member function; a returned text is the
    // reason for the failure.
    if (const std::optional<std::string> whyNot = device::openPort(m_port, port, modeTail, m_diagnostics))
        throw PortError(port, *whyNot);
    m_device = m_port.device();
    // A scope without a given time-out gets none here, since capture() derives it from each
    // timebase.
    if (m_io)
        setTimeout(m_timeoutMs.value_or(m_io->readTimeoutMs));
    else if (m_timeoutMs)
        setTimeout(*m_timeoutMs);
}

void Device::setTimeout(int timeoutMs)
{
    m_timeoutSetMs = timeoutMs;
    m_line.TIMEOUTS(timeoutMs);
}

std::string_view Device::boardName() const
{
    return m_scope ? m_scope->name : m_io->name;
}

// The return type is deduced, so this definition has to stay above the methods that call it.
template <typename Exchange>
auto Device::exchange(Exchange run)
{
    {
        const std::lock_guard lock(m_exchangeMutex);
        m_exchanging = true;
        m_interrupted = false;
    }
    // Ends the exchange's state however it ends, an interrupted one with its waits given up.
    struct Ending {
        Device &device;
        ~Ending()
        {
            // Under the lock, so that interrupt() either comes before and is undone here, or finds
            // no exchange and does nothing. Otherwise the next exchange could start with its waits
            // abandoned.
            const std::lock_guard lock(device.m_exchangeMutex);
            device.m_exchanging = false;
            if (device.m_interrupted)
                device.m_port.setWaitsAbandoned(false);
        }
    } ending{*this};
    dropUnansweredReply();
    m_line.resetCounts();
    return run();
}

void Device::noteUnansweredReply(int expectedBytes, std::chrono::steady_clock::time_point started)
{
    const int unanswered = expectedBytes - m_line.bytesReceived();
    if (unanswered <= 0)
        return;
    // The board answers within the read time-out and then sends at its line's rate: ten
    // bit times a byte and more, a second to spare.
    const int baud = parseLineSettings(m_scope->lineMode).value_or(PortConfig{}).baud;
    // Twelve bit times a byte, in microseconds: 2050 bytes at 9600 baud give 2,562,500, about 2.6
    // s. The product passes 32 bits on the way, hence the 64-bit cast.
    const auto sending = std::chrono::microseconds(std::int64_t(unanswered) * 12'000'000 / baud);
    // Added, not assigned: an interrupted drop leaves its own bytes owed, and the later of the two
    // deadlines then holds for both.
    m_unansweredBytes += unanswered;
    m_unansweredBy = std::max(m_unansweredBy,
                              started + std::chrono::milliseconds(m_timeoutSetMs) + sending + std::chrono::seconds(1));
}

void Device::dropUnansweredReply()
{
    using Clock = std::chrono::steady_clock;
    const int timeout = m_timeoutSetMs;
    // Read past the line's counts: these bytes belong to no exchange.
    while (m_unansweredBytes > 0) {
        // Rounded up, so that a last fraction of a millisecond still gives a read of 1 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_unansweredBy - Clock::now());
        if (left.count() <= 0)
            break;
        // Set on the port directly, which leaves m_timeoutSetMs as it was; the end of this method
        // puts that value back for the exchange.
        m_port.TIMEOUTS(int(left.count()));
        if (m_port.READBYTE() == SerialLine::kNoData)
            break;
        --m_unansweredBytes;
    }
    // Given up or interrupted: the quiet wait before the next request takes what is left.
    if (!m_interrupted)
        m_unansweredBytes = 0;
    m_port.TIMEOUTS(timeout);
}

record::Record Device::capture(const board::ScopeSettings &settings)
{
    if (!m_scope)
        throw std::logic_error(std::string(boardName()) + " takes no captures");
    if (!m_timeoutMs)
        setTimeout(board::defaultTimeoutMs(*m_scope, settings.timebase));
    // The wall clock stamps the record; the steady clock below serves the deadline, which a change
    // of the system time must not move.
    const record::Timestamp captured = record::now();
    const auto started = std::chrono::steady_clock::now();
    record::Record result = exchange([&] { return m_scope->capture(m_framed, settings, captured); });
    if (m_interrupted)
        noteUnansweredReply(m_scope->replyBytes(m_scope->channelsOf(settings)), started);
    return result;
}

board::IoReading Device::read(std::optional<int> digitalOutputs)
{
    if (!m_io)
        throw std::logic_error(std::string(boardName()) + " has no inputs to poll");
    return exchange([&] { return m_io->poll(m_framed, digitalOutputs); });
}

void Device::writeDigital(int value)
{
    if (!m_io)
        throw std::logic_error(std::string(boardName()) + " has no digital outputs");
    exchange([&] { m_io->writeDigital(m_line, value); });
}

void Device::writeAnalog(board::AnalogOutput output, int value)
{
    if (!m_io)
        throw std::logic_error(std::string(boardName()) + " has no analog outputs");
    exchange([&] { m_io->writeAnalog(m_line, output, value); });
}

void Device::interrupt()
{
    const std::lock_guard lock(m_exchangeMutex);
    // A call after the end must not touch the port, as nothing would take the abandoned waits back
    // before the next exchange.
    if (!m_exchanging || m_interrupted)
        return;
    m_interrupted = true;
    m_port.setWaitsAbandoned(true);
}

std::string Device::takeDiagnostics()
{
    std::string text = m_diagnostics.str();
    m_diagnostics.str("");
    return text;
}

std::string Device::replyProblem(const record::Reply &reply) const
{
    if (reply.received == 0 && !reply.moreFollowed)
        return "no reply from the board on " + text::printable(m_device, text::kWhole);
    // Only for a reply known not to be whole: a complete one would be called too long here, since
    // anything not short falls to that side.
    return (reply.received < reply.expected ? "reply short: " : "reply too long: ") + framing::describe(reply);
}

} // namespace device
