// A scripted serial line for the programs' tests: it records every call in order and
// answers reads from a queue, kNoData once the queue is empty. Opens succeed or fail by
// port name ("COM1", "COM2") as the test sets them.
#pragma once

#include "PortBackend.h"
#include "SerialLine.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

struct SerialCall {
    enum Kind { Open, Close, Timeouts, Clear, Send, Read };
    Kind kind;
    int value = 0;       // byte sent, time-out set, or value a read returned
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
    // Why the last open failed: NotFound with the port's name, or kind None.
    OpenFailure openFailure;
    // What lostDevice() says: a port that went away, as the test scripts it.
    std::string lost;

    int OPENCOM(const std::string &mode) override;
    void CLOSECOM() override;
    void TIMEOUTS(int timeoutMs) override;
    void CLEARBUFFER() override;
    void SENDBYTE(int value) override;
    int READBYTE() override;
    bool isOpen() const override { return !openPort.empty(); }
    const OpenFailure &lastOpenFailure() const override { return openFailure; }
    const std::string &lostDevice() const override { return lost; }

    // The bytes passed to SENDBYTE, in order.
    std::vector<int> sentBytes() const;
    // How many calls of a kind were made.
    int count(SerialCall::Kind kind) const;
    // The mode strings passed to OPENCOM, in order.
    std::vector<std::string> openedModes() const;
};
