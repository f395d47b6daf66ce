// The six operations of the serial line that every program uses to talk to its board.
// One object holds at most one open port; every call blocks until its byte is sent or
// the expected byte has arrived or the read time-out has passed.
#pragma once

#include "OpenFailure.h"

#include <string>

class SerialLine {
public:
    // READBYTE's result when no byte arrived in time or no port is open.
    static constexpr int kNoData = -1;

    virtual ~SerialLine() = default;

    // Opens the port named in a mode string such as "COM1,38400,N,8,1" or
    // "COM1:19200,N,8,1". Returns 0 on failure, else a value non-zero in its low 16 bits.
    virtual int OPENCOM(const std::string &mode) = 0;
    // Closes the open port; harmless when none is open.
    virtual void CLOSECOM() = 0;
    // Bounds the wait of each later READBYTE, in milliseconds.
    virtual void TIMEOUTS(int timeoutMs) = 0;
    // Drops every received byte not read yet.
    virtual void CLEARBUFFER() = 0;
    // Sends the low 8 bits of value as one byte.
    virtual void SENDBYTE(int value) = 0;
    // The oldest unread received byte 0..255, or kNoData.
    virtual int READBYTE() = 0;

    // Why the last OPENCOM failed, for the user; kind None when it opened or when the
    // line cannot tell.
    virtual OpenFailure lastOpenFailure() const { return {}; }
};
