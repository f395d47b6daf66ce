/*
 * Keeps the state between exchanges in the line itself: endExchange sets its flag, and the next
 * beginExchange waits if it is set, then resets it.
 */
#include "ReplyFraming.h"

#include "SerialLine.h"

namespace framing {

void beginExchange(SerialLine &line)
{
    if (line.outOfStep())
        line.dropUntilQuiet(kQuietMs, kQuietByteTimes);
    line.setOutOfStep(false);
    line.CLEARBUFFER();
}

bool endExchange(SerialLine &line, int received, int expected)
{
    const bool whole = received == expected;
    const bool more = whole && line.byteWithin(kTailLookByteTimes);
    line.setOutOfStep(!whole || more);
    return more;
}

} // namespace framing
