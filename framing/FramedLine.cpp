/*
 * Frames a conversation by byte counts alone. exchange() calls begin(), sends, reads, and passes
 * its count to end(), whose verdict sets m_outOfStep; the next begin() acts on that flag and
 * resets it. Requests framed by hand must call the two in the same order.
 */
#include "FramedLine.h"

#include "SerialLine.h"

namespace framing {

std::string describe(const ReplyVerdict &reply)
{
    return std::to_string(reply.received) + " of " + std::to_string(reply.expected) + " bytes"
           + (reply.moreFollowed ? ", more followed" : "");
}

void FramedLine::begin()
{
    // A late reply to an earlier request would otherwise shift this record.
    if (m_outOfStep)
        m_line.dropUntilQuiet(kQuietMs, kQuietByteTimes);
    m_outOfStep = false;
    m_line.CLEARBUFFER();
}

ReplyVerdict FramedLine::end(int received, int expected)
{
    ReplyVerdict reply{received, expected, false};
    // A short reply skips the look, as it is out of step anyway: 7 of 10 gives moreFollowed false
    // and complete() false.
    reply.moreFollowed = received == expected && m_line.byteWithin(kTailLookByteTimes);
    m_outOfStep = !reply.complete();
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
