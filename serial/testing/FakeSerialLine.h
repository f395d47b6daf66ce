// A scripted serial line for the programs' tests: it records every call in order and
// answers reads from a queue, kNoData once the queue is empty. Opens succeed or fail by
// port name ("COM1", "COM2") as the test sets them. A look for a byte beyond a reply
// finds one while answers are queued; the quiet wait only records itself, since the
// queued answers are the replies still to come, scripted before their requests.
#pragma once

#include "serial/PortBackend.h"
#include "serial/SerialLine.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SerialCall {
    enum Kind { Open, Close, Timeouts, Clear, Send, Read, Look, Quiet };
    Kind kind;
    int value = 0;       // byte sent, time-out set, value a read returned, 1 when a look
                         // found a byte, milliseconds of a quiet wait
    std::string mode;    // mode string of an Open

    bool operator==(const SerialCall &) const = default;
};

class FakeSerialLine : public SerialLine {
public:
    // Ports that open successfully, by name.
    std::set<std::string> availablePorts;
    // Answers of READBYTE, oldest first.
    std::deque<int> answers;
    // Every call, in order.
    std::vector<SerialCall> calls;
    // Name of the port open now, empty when none.
    std::string openPort;
    // What lostDevice() reports: a port that went away, as the test scripts it.
    std::string lost;
    // What a failed open of a port reports, by name; a port not listed reports kind None.
    std::map<std::string, OpenFailure> openFailures;

    int OPENCOM(const std::string &mode) override;
    void CLOSECOM() override;
    void TIMEOUTS(int timeoutMs) override;
    void CLEARBUFFER() override;
    void SENDBYTE(int value) override;
    int READBYTE() override;
    bool byteWithin(int byteTimes) override;
    void dropUntilQuiet(int quietMs, int byteTimes) override;
    bool isOpen() const override { return !openPort.empty(); }
    const OpenFailure &lastOpenFailure() const override { return m_lastOpenFailure; }
    const std::string &device() const override { return openPort; }
    const std::string &lostDevice() const override { return lost; }

    // The bytes passed to SENDBYTE, in order.
    std::vector<int> sentBytes() const;
    // How many calls of a kind were made.
    int count(SerialCall::Kind kind) const;
    // The mode strings passed to OPENCOM, in order.
    std::vector<std::string> openedModes() const;

private:
    OpenFailure m_lastOpenFailure;
};
