// A serial line that passes every operation on to another and counts the reads: how many
// were made and how many gave a byte. A progress text reads the counts from another
// thread while an exchange runs (the windows' line thread, boardctl's exchanger), so
// they are atomic.
#pragma once

#include "ForwardingLine.h"

#include <atomic>

class CountingLine : public ForwardingLine {
public:
    explicit CountingLine(SerialLine &line) : ForwardingLine(line) {}

    int READBYTE() override
    {
        const int value = ForwardingLine::READBYTE();
        ++m_readsMade;
        if (value >= 0 && value <= 255)
            ++m_bytesReceived;
        return value;
    }

    // Starts counting afresh, before an exchange.
    void resetCounts()
    {
        m_readsMade = 0;
        m_bytesReceived = 0;
    }
    int readsMade() const { return m_readsMade.load(); }
    int bytesReceived() const { return m_bytesReceived.load(); }

private:
    std::atomic<int> m_readsMade{0};
    std::atomic<int> m_bytesReceived{0};
};
