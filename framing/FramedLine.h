// One conversation with a board on a serial line whose replies carry no length or end
// mark: each exchange sends a request and reads the expected count of reply bytes into
// the places the caller names, and the line is kept in step from one exchange to the next.
//
// A reply that came short may still finish late, and bytes beyond the expected count
// belong to no request: either leaves the line out of step, and the next record would be
// read shifted. So the exchange after such a reply first waits until the line has been
// quiet, dropping what arrives, and at most one record is ever out of line. A reply that
// came whole costs only a look of a few byte times for a further byte.
//
// A port new to the conversation is no better: the board on it may still be sending the
// reply to a request of a run that was cut short, or of another program. So the first
// request on a port -- the first of this conversation, the first after a change of port,
// the first after a port that went away has come back -- waits for the quiet as well.
//
//   framing::FramedLine framed(line);
//   std::int32_t head;
//   ReplyVerdict reply = framed.exchange(request, {{&head, 1}, samplesA, samplesB});
//
// The state lives here, with the one conversation, not with the line: the line only sends,
// reads and waits.
#pragma once

#include "framing/ReplyVerdict.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

class SerialLine;

namespace framing {

// How long after the expected count a further byte still shows that the reply was too
// long: about 1 ms at 38400 baud.
inline constexpr int kTailLookByteTimes = 4;
// The quiet the line must keep before the request that follows a reply out of step: this
// long and at least this many byte times.
inline constexpr int kQuietMs = 50;
inline constexpr int kQuietByteTimes = 20;

class FramedLine {
public:
    explicit FramedLine(SerialLine &line) : m_line(line) {}

    // Drops what is left unread (CLEARBUFFER) and waits for the quiet when the last reply
    // left the line out of step or the port is new to the conversation; sends the
    // request; makes one read per element of `into`, in order, storing each value as the
    // read returned it, whatever the earlier reads gave; and when all came, looks for a
    // further byte.
    ReplyVerdict exchange(std::span<const std::uint8_t> request,
                          std::initializer_list<std::span<std::int32_t>> into);

    // A conversation of several requests and answers, such as a panel's poll, is framed
    // by hand: begin() before its first request, then the operations of line(), then
    // end() with the answers that came of those expected; end() looks for a further byte
    // when all came.
    void begin();
    ReplyVerdict end(int received, int expected);
    SerialLine &line() const { return m_line; }

    // Set when the last reply came short or long; the next exchange then waits for quiet.
    bool outOfStep() const { return m_outOfStep; }

private:
    // Whether the open port is not the one the last request went to.
    bool portIsNew() const;

    SerialLine &m_line;
    bool m_outOfStep = false;
    // The device the last request went to; none before the first, and none once its port
    // has gone away, so that the port opened again counts as new.
    std::optional<std::string> m_framedDevice;
};

} // namespace framing
