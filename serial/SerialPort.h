// The serial line on a real port: the six operations over one PortBackend, with a receive
// buffer filled in bulk and the read time-out. Problems (a port that does not open, a
// device that went away) are reported as one line each on a diagnostics stream.
#pragma once

#include "PortBackend.h"
#include "SerialLine.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

class SerialPort : public SerialLine {
public:
    // READBYTE's wait before any TIMEOUTS call.
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit SerialPort(std::ostream &diagnostics);
    SerialPort();
    ~SerialPort() override;
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens the port of the mode string. The port already open stays open and in use when
    // the new one fails; asking for the device already open keeps it and applies the new
    // line settings. Returns 1 on success.
    int OPENCOM(const std::string &mode) override;
    // Opens `device` (a device path, or whatever else the platform's backends take) with
    // the line settings of `config`, as OPENCOM does for the device behind "COMn".
    int openDevice(const std::string &device, const PortConfig &config);
    void CLOSECOM() override;
    // A time-out of 0 or less means: don't wait, take only what has arrived.
    void TIMEOUTS(int timeoutMs) override;
    void CLEARBUFFER() override;
    void SENDBYTE(int value) override;
    // After a read timed out, further reads take only what has already arrived, without
    // waiting, until the next SENDBYTE or CLEARBUFFER: a silent board costs one time-out
    // per exchange, not one per expected byte.
    int READBYTE() override;

    bool isOpen() const { return m_port != nullptr; }
    // Why the last open failed; kind None after a successful one.
    OpenFailure lastOpenFailure() const override { return m_lastOpenFailure; }

private:
    // `asked` names what the caller asked for in the message of a failure.
    int open(const std::string &device, const PortConfig &config, const std::string &asked);
    bool refill();
    void closeAfterLoss(const std::string &whyGone);
    void dropBuffer();

    std::ostream &m_diagnostics;
    std::unique_ptr<PortBackend> m_port;
    OpenFailure m_lastOpenFailure;
    std::array<unsigned char, 4096> m_buffer{};
    size_t m_readPos = 0;
    size_t m_endPos = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_timedOut = false;
};
