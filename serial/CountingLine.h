// A serial line that passes every operation on to another and counts the reads: how many
// were made and how many gave a byte. A progress text reads the counts from another
// thread while an exchange runs (the windows' line thread, boardctl's exchanger), so
// they are atomic.
#pragma once

#include "serial/ForwardingLine.h"

#include <atomic>
#include <functional>
#include <utility>

class CountingLine : public ForwardingLine {
public:
    // `onByte`, when given, runs on the reading thread after each read that gave a byte,
    // with the bytes received so far: the line thread wakes the window with it.
    explicit CountingLine(SerialLine &line, std::function<void(int bytesReceived)> onByte = {})
        : ForwardingLine(line), m_onByte(std::move(onByte))
    {
    }

    int READBYTE() override
    {
        const int value = ForwardingLine::READBYTE();
        ++m_readsMade;
        if (value >= 0 && value <= 255) {
            const int received = ++m_bytesReceived;
            if (m_onByte)
                m_onByte(received);
        }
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
    std::function<void(int)> m_onByte;
    std::atomic<int> m_readsMade{0};
    std::atomic<int> m_bytesReceived{0};
};
