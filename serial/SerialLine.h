// The six operations of the serial line that every program uses to talk to its board.
// One object holds at most one open port; every call blocks until its byte is sent or
// the expected byte has arrived or the read time-out has passed.
//
// Beyond the six, a line offers two short waits that keep requests and replies in step
// (replies carry no length or end mark; framing/ decides when to use them), the device
// of its port and of a port that went away; a hint of how many bytes a reply will bring, and a way
// for the line's owner to give up a wait from another thread. A line without a clock or a
// device, like a scripted one, keeps the defaults.
#pragma once

#include "serial/OpenFailure.h"

#include <string>

struct OpenFailure;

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

    // Waits up to `byteTimes` byte times at the line's rate for a received byte not read
    // yet; true when there is one. The byte stays for the next READBYTE.
    virtual bool byteWithin(int byteTimes)
    {
        (void)byteTimes;
        return false;
    }
    // Drops received bytes until none has come for `quietMs` milliseconds and for at least
    // `byteTimes` byte times, but waits no longer than the read time-out in all.
    virtual void dropUntilQuiet(int quietMs, int byteTimes)
    {
        (void)quietMs;
        (void)byteTimes;
    }
    // The device of the open port (a path, or a name a line without devices gives it);
    // empty when none is open.
    virtual const std::string &device() const
    {
        static const std::string kNone;
        return kNone;
    }
    // The device of a port that went away and is being waited for; empty otherwise.
    virtual const std::string &lostDevice() const
    {
        static const std::string kNone;
        return kNone;
    }

    // A hint that the next `count` reads are one reply: the line may let the bytes gather
    // before it reads them instead of waking for each one. READBYTE keeps its meaning.
    virtual void expectBytes(int count) { (void)count; }
    // The one call that may come from another thread. While abandoned, READBYTE gives
    // kNoData at once and SENDBYTE sends nothing, and a wait under way ends at once, so
    // that an exchange nobody wants any more (the window closed, the port changed) ends
    // without waiting out its time-outs.
    virtual void setWaitsAbandoned(bool abandoned) { (void)abandoned; }

    // Whether a port is open.
    virtual bool isOpen() const = 0;
    // Why the last open failed; kind None after a successful one.
    virtual const OpenFailure &lastOpenFailure() const = 0;
};
