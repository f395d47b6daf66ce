// A serial line that passes every operation on to another and counts the reads: how many
// were made and how many gave a byte. The progress line reads the counts from another
// thread while an exchange runs, so they are atomic.
#pragma once

#include "SerialLine.h"

#include <atomic>

namespace boardctl {

class CountingLine : public SerialLine {
public:
    explicit CountingLine(SerialLine &line) : m_line(line) {}

    int OPENCOM(const std::string &mode) override { return m_line.OPENCOM(mode); }
    void CLOSECOM() override { m_line.CLOSECOM(); }
    void TIMEOUTS(int timeoutMs) override { m_line.TIMEOUTS(timeoutMs); }
    void CLEARBUFFER() override { m_line.CLEARBUFFER(); }
    void SENDBYTE(int value) override { m_line.SENDBYTE(value); }
    int READBYTE() override;
    bool byteWithin(int byteTimes) override { return m_line.byteWithin(byteTimes); }
    void dropUntilQuiet(int quietMs, int byteTimes) override { m_line.dropUntilQuiet(quietMs, byteTimes); }
    const std::string &lostDevice() const override { return m_line.lostDevice(); }
    void expectBytes(int count) override { m_line.expectBytes(count); }
    void setWaitsAbandoned(bool abandoned) override { m_line.setWaitsAbandoned(abandoned); }
    bool isOpen() const override { return m_line.isOpen(); }
    const OpenFailure &lastOpenFailure() const override { return m_line.lastOpenFailure(); }

    // Starts counting afresh, before an exchange.
    void resetCounts();
    int readsMade() const { return m_readsMade.load(); }
    int bytesReceived() const { return m_bytesReceived.load(); }

private:
    SerialLine &m_line;
    std::atomic<int> m_readsMade{0};
    std::atomic<int> m_bytesReceived{0};
};

} // namespace boardctl
