// Keeping requests and replies in step on a line whose replies carry no length or end
// mark. A reply that came short may still finish late, and bytes beyond the expected count
// belong to no request: either leaves the line out of step, and the next record would be
// read shifted. So the exchange after such a reply first waits until the line has been
// quiet, dropping what arrives, and at most one record is ever out of line. A reply that
// came whole costs only a look of a few byte times for a further byte.
//
//   framing::beginExchange(line);          // before the request
//   ... SENDBYTE the request, READBYTE the expected count ...
//   more = framing::endExchange(line, received, expected);
#pragma once

class SerialLine;

namespace framing {

// How long after the expected count a further byte still shows that the reply was too
// long: about 1 ms at 38400 baud.
inline constexpr int kTailLookByteTimes = 4;
// The quiet the line must keep before the request that follows a reply out of step: this
// long and at least this many byte times.
inline constexpr int kQuietMs = 50;
inline constexpr int kQuietByteTimes = 20;

// Before an exchange's request: waits for the quiet when the last reply left the line out
// of step, then drops what is left unread (CLEARBUFFER).
void beginExchange(SerialLine &line);

// After the reads of a reply of which `received` bytes of `expected` came: when all came,
// looks for a further byte. Marks the line out of step when the reply was short or too
// long. Returns whether more followed.
bool endExchange(SerialLine &line, int received, int expected);

} // namespace framing
