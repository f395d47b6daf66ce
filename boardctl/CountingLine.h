// A serial line that passes every operation on to another and counts the reads: how many
// were made and how many gave a byte. The progress line reads the counts from another
// thread while an exchange runs, so they are atomic.
#pragma once

#include "ForwardingLine.h"

#include <atomic>

namespace boardctl {

class CountingLine : public ForwardingLine {
public:
    explicit CountingLine(SerialLine &line) : ForwardingLine(line) {}

    int READBYTE() override;

    // Starts counting afresh, before an exchange.
    void resetCounts();
    int readsMade() const { return m_readsMade.load(); }
    int bytesReceived() const { return m_bytesReceived.load(); }

private:
    std::atomic<int> m_readsMade{0};
    std::atomic<int> m_bytesReceived{0};
};

} // namespace boardctl
