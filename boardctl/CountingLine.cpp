/*
 * Forwards each read before counting it, so a read still blocking is not yet counted.
 */
#include "CountingLine.h"

namespace boardctl {

int CountingLine::READBYTE()
{
    const int value = ForwardingLine::READBYTE();
    ++m_readsMade;
    if (value >= 0 && value <= 255)
        ++m_bytesReceived;
    return value;
}

void CountingLine::resetCounts()
{
    m_readsMade = 0;
    m_bytesReceived = 0;
}

} // namespace boardctl
