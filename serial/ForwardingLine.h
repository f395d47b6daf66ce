// A serial line that passes every operation on to another one. Wrappers that watch an
// exchange (count its bytes, act at a given read) derive from it and override only what
// they watch, so that nothing a line offers is lost on the way through.
#pragma once

#include "serial/SerialLine.h"

class ForwardingLine : public SerialLine {
public:
    explicit ForwardingLine(SerialLine &line) : m_line(line) {}

    int OPENCOM(const std::string &mode) override { return m_line.OPENCOM(mode); }
    void CLOSECOM() override { m_line.CLOSECOM(); }
    void TIMEOUTS(int timeoutMs) override { m_line.TIMEOUTS(timeoutMs); }
    void CLEARBUFFER() override { m_line.CLEARBUFFER(); }
    void SENDBYTE(int value) override { m_line.SENDBYTE(value); }
    int READBYTE() override { return m_line.READBYTE(); }
    bool byteWithin(int byteTimes) override { return m_line.byteWithin(byteTimes); }
    void dropUntilQuiet(int quietMs, int byteTimes) override { m_line.dropUntilQuiet(quietMs, byteTimes); }
    const std::string &device() const override { return m_line.device(); }
    const std::string &lostDevice() const override { return m_line.lostDevice(); }
    void expectBytes(int count) override { m_line.expectBytes(count); }
    void setWaitsAbandoned(bool abandoned) override { m_line.setWaitsAbandoned(abandoned); }
    bool isOpen() const override { return m_line.isOpen(); }
    const OpenFailure &lastOpenFailure() const override { return m_line.lastOpenFailure(); }

private:
    SerialLine &m_line;
};
