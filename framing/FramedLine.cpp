#include "framing/FramedLine.h"

#include "serial/SerialLine.h"

namespace framing {

std::string describe(const ReplyVerdict &reply)
{
    return std::to_string(reply.received) + " of " + std::to_string(reply.expected) + " bytes"
           + (reply.moreFollowed ? ", more followed" : "");
}

bool FramedLine::portIsNew() const
{
    return m_line.isOpen() && m_line.device() != m_framedDevice;
}

void FramedLine::begin()
{
    // Clearing first: a port that went away is opened again by the line at the start of
    // an exchange, and it is that port whose quiet counts.
    m_line.CLEARBUFFER();
    // A late reply to an earlier request, or one still coming on a port just opened, would
    // otherwise shift this record.
    if (m_outOfStep || portIsNew())
        m_line.dropUntilQuiet(kQuietMs, kQuietByteTimes);
    m_outOfStep = false;
    if (m_line.isOpen())
        m_framedDevice = m_line.device();
}

ReplyVerdict FramedLine::end(int received, int expected)
{
    ReplyVerdict reply{received, expected, false};
    reply.moreFollowed = received == expected && m_line.byteWithin(kTailLookByteTimes);
    m_outOfStep = !reply.complete();
    if (!m_line.isOpen())
        m_framedDevice.reset();
    return reply;
}

ReplyVerdict FramedLine::exchange(std::span<const std::uint8_t> request,
                                  std::initializer_list<std::span<std::int32_t>> into)
{
    begin();
    for (const std::uint8_t byte : request)
        m_line.SENDBYTE(byte);
    int expected = 0;
    for (const std::span<std::int32_t> place : into)
        expected += int(place.size());
    m_line.expectBytes(expected);
    int received = 0;
    for (const std::span<std::int32_t> place : into)
        for (std::int32_t &value : place) {
            value = m_line.READBYTE();
            // Any other value is stored but not counted.
            if (value >= 0 && value <= 255)
                ++received;
        }
    return end(received, expected);
}

} // namespace framing
