// One opened port of some kind (a local terminal device, a Windows COM port, a port served
// over the network): what SerialPort needs to move bytes. SerialPort keeps the receive
// buffer and the time-out rules; a backend keeps no buffer of its own.
//
// Every wait of a backend also ends, with Stopped, as soon as the event it was given to
// watch is set: a wait given up from another thread ends at once, not at a slice's end.
#pragma once

#include "serial/ModeString.h"
#include "serial/OpenFailure.h"
#include "serial/WakeEvent.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

class PortBackend {
public:
    using Clock = std::chrono::steady_clock;
    enum class IoStatus { Done, TimedOut, Gone, Stopped };

    virtual ~PortBackend() = default;

    // The device path or address the port was opened by, for messages.
    virtual const std::string &name() const = 0;
    // Whether `name` names the port this backend has open (a second name for the same
    // device counts).
    virtual bool isSamePort(const std::string &name) const = 0;
    // Applies line settings to the open port.
    virtual bool applyConfig(const PortConfig &config, std::string &whyNot) = 0;

    // From now on every wait also watches `stop` (none: nullptr); it must outlive the
    // backend or the next call.
    void watch(const WakeEvent *stop) { m_stop = stop; }

    // Reads what has arrived into `into`, waiting until the deadline for the first byte.
    // Done with count > 0, TimedOut, Stopped, or Gone with a reason when the port went away.
    virtual IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline,
                              std::size_t &count, std::string &whyGone) = 0;
    // Lets up to `wanted` bytes gather until the deadline, then reads what has arrived as
    // readSome does without waiting. Returns as soon as `wanted` bytes are there where the
    // backend can tell without waking for each byte; here, by sleeping until the deadline.
    virtual IoStatus gather(std::span<unsigned char> into, std::size_t wanted,
                            Clock::time_point deadline, std::size_t &count, std::string &whyGone);
    // Writes one byte, waiting until the deadline for room in the output queue; returns at
    // once when the byte is queued, without waiting for it to leave the line.
    virtual IoStatus writeByte(unsigned char byte, Clock::time_point deadline,
                               std::string &whyGone) = 0;
    // Drops the input held for this port and not read yet.
    virtual void dropInput() = 0;

protected:
    bool stopped() const { return m_stop && m_stop->isSet(); }
    const WakeEvent *m_stop = nullptr;
};

// Opens the port that `device` names with `config`: a terminal device path here, the
// platform's own kind of port elsewhere. On failure returns nothing and fills `failure`.
std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure);
