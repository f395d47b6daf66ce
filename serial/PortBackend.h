// One opened port of some kind (a local terminal device, a Windows COM port, a port served
// over the network): what SerialPort needs to move bytes. SerialPort keeps the receive
// buffer and the time-out rules; a backend keeps no buffer of its own.
#pragma once

#include "ModeString.h"
#include "OpenFailure.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

class PortBackend {
public:
    using Clock = std::chrono::steady_clock;
    enum class IoStatus { Done, TimedOut, Gone };

    virtual ~PortBackend() = default;

    // The device path or address the port was opened by, for messages.
    virtual const std::string &name() const = 0;
    // Whether `name` names the port this backend has open (a second name for the same
    // device counts).
    virtual bool isSamePort(const std::string &name) const = 0;
    // Applies line settings to the open port.
    virtual bool applyConfig(const PortConfig &config, std::string &whyNot) = 0;

    // Reads what has arrived into `into`, waiting until the deadline for the first byte.
    // Done with count > 0, TimedOut, or Gone with a reason when the port went away.
    virtual IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline,
                              std::size_t &count, std::string &whyGone) = 0;
    // Writes one byte, waiting until the deadline for room in the output queue; returns at
    // once when the byte is queued, without waiting for it to leave the line.
    virtual IoStatus writeByte(unsigned char byte, Clock::time_point deadline,
                               std::string &whyGone) = 0;
    // Drops the input held for this port and not read yet.
    virtual void dropInput() = 0;
};

// Opens the port that `device` names with `config`: a terminal device path here, the
// platform's own kind of port elsewhere. On failure returns nothing and fills `failure`.
std::unique_ptr<PortBackend> openPortBackend(const std::string &device, const PortConfig &config,
                                             OpenFailure &failure);
