#include "serial/testing/FakeSerialLine.h"

#include <algorithm>

namespace {
std::string portName(const std::string &mode)
{
    // "COM1,38400,N,8,1" gives "COM1". Without a comma or colon the search returns npos and substr
    // keeps the whole string.
    return mode.substr(0, mode.find_first_of(",:"));
}
} // namespace

int FakeSerialLine::OPENCOM(const std::string &mode)
{
    calls.push_back({SerialCall::Open, 0, mode});
    const std::string name = portName(mode);
    if (!availablePorts.contains(name)) {
        const auto failure = openFailures.find(name);
        m_lastOpenFailure = failure != openFailures.end() ? failure->second : OpenFailure{};
        return 0;
    }
    m_lastOpenFailure = {};
    openPort = name;
    return 1;
}

void FakeSerialLine::CLOSECOM()
{
    calls.push_back({SerialCall::Close, 0, {}});
    openPort.clear();
}

void FakeSerialLine::TIMEOUTS(int timeoutMs)
{
    calls.push_back({SerialCall::Timeouts, timeoutMs, {}});
}

void FakeSerialLine::CLEARBUFFER()
{
    calls.push_back({SerialCall::Clear, 0, {}});
}

void FakeSerialLine::SENDBYTE(int value)
{
    calls.push_back({SerialCall::Send, value, {}});
}

int FakeSerialLine::READBYTE()
{
    // A read from an empty queue is still recorded, with kNoData as its value, so count() includes
    // it.
    int value = kNoData;
    if (!answers.empty()) {
        value = answers.front();
        answers.pop_front();
    }
    calls.push_back({SerialCall::Read, value, {}});
    return value;
}

bool FakeSerialLine::byteWithin(int)
{
    const bool found = !answers.empty();
    calls.push_back({SerialCall::Look, found ? 1 : 0, {}});
    return found;
}

void FakeSerialLine::dropUntilQuiet(int quietMs, int)
{
    calls.push_back({SerialCall::Quiet, quietMs, {}});
}

std::vector<int> FakeSerialLine::sentBytes() const
{
    std::vector<int> bytes;
    for (const SerialCall &call : calls)
        if (call.kind == SerialCall::Send)
            bytes.push_back(call.value);
    return bytes;
}

int FakeSerialLine::count(SerialCall::Kind kind) const
{
    return int(std::count_if(calls.begin(), calls.end(),
                             [kind](const SerialCall &call) { return call.kind == kind; }));
}

std::vector<std::string> FakeSerialLine::openedModes() const
{
    std::vector<std::string> modes;
    for (const SerialCall &call : calls)
        if (call.kind == SerialCall::Open)
            modes.push_back(call.mode);
    return modes;
}
