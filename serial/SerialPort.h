// The serial line on a real port: the six operations over one PortBackend, with a receive
// buffer filled in bulk and the read time-out. Problems (a port that does not open, a
// device that went away) are reported as one line each on a diagnostics stream.
//
// A port whose device went away is waited for: the first SENDBYTE or CLEARBUFFER of each
// later exchange tries to open the same device with the same settings once, silently,
// until it opens, the user closes the line or another port is opened.
#pragma once

#include "serial/PortBackend.h"
#include "serial/SerialLine.h"
#include "serial/WakeEvent.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

class SerialPort : public SerialLine {
public:
    // READBYTE's wait before any TIMEOUTS call.
    static constexpr int kDefaultTimeoutMs = 10000;
    // At most this many expected bytes are let gather before they are read; the last
    // kMinGatherBytes of a reply, and fewer than that, are read as they come.
    static constexpr int kMaxGatherBytes = 256;
    static constexpr int kMinGatherBytes = 8;

    explicit SerialPort(std::ostream &diagnostics);
    SerialPort();
    ~SerialPort() override;
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens the port of the mode string. The port already open stays open and in use when
    // the new one fails; asking for the device already open keeps it and applies the new
    // line settings. Returns 1 on success, which also ends the wait for a lost port.
    int OPENCOM(const std::string &mode) override;
    // Opens `device` (a device path, or whatever else the platform's backends take) with
    // the line settings of `config`, as OPENCOM does for the device behind "COMn".
    int openDevice(const std::string &device, const PortConfig &config);
    // Closes the port, and gives up a lost port: it is not opened again.
    void CLOSECOM() override;
    // A time-out of 0 or less means: don't wait, take only what has arrived.
    void TIMEOUTS(int timeoutMs) override;
    // Both try to open a lost port again when they begin an exchange: the first SENDBYTE
    // or CLEARBUFFER after a READBYTE or an open. Within the exchange that noticed the
    // loss, none does.
    void CLEARBUFFER() override;
    void SENDBYTE(int value) override;
    // After a read timed out, further reads take only what has already arrived, without
    // waiting, until the next SENDBYTE or CLEARBUFFER: a silent board costs one time-out
    // per exchange, not one per expected byte.
    int READBYTE() override;

    // Byte times at the rate of the open port's settings (start, data, parity and stop
    // bits per byte).
    bool byteWithin(int byteTimes) override;
    void dropUntilQuiet(int quietMs, int byteTimes) override;
    // The device (path or address) the open port was opened by; empty when none is open.
    const std::string &device() const override { return m_port ? m_device : kNoDevice; }
    // The device of the port that went away, while it is waited for; else empty.
    const std::string &lostDevice() const override { return m_lostDevice; }


    // While bytes of an announced reply are still due and none has arrived, a read first
    // lets the bytes due gather (at most kMaxGatherBytes of them) for their line time, or
    // until they are there where the port can tell, then takes all that has arrived: a
    // reply costs a few wake-ups, not one per byte.
    void expectBytes(int count) override;
    void setWaitsAbandoned(bool abandoned) override;

    bool isOpen() const override { return m_port != nullptr; }
    // Why the last open failed; kind None after a successful one.
    const OpenFailure &lastOpenFailure() const override { return m_lastOpenFailure; }

private:
    static inline const std::string kNoDevice;
    // `asked` names what the caller asked for in the message of a failure.
    int open(const std::string &device, const PortConfig &config, const std::string &asked);
    bool refill();
    PortBackend::IoStatus took(PortBackend::IoStatus status, size_t count, const std::string &whyGone);
    PortBackend::IoStatus readUntil(PortBackend::Clock::time_point deadline);
    void closeAfterLoss(const std::string &whyGone);
    void usePort(std::unique_ptr<PortBackend> port, const std::string &device,
                 const PortConfig &config);
    void closePort();
    // At the start of an exchange: one silent attempt to open the lost port again.
    void reopenLostPort();
    PortBackend::Clock::duration byteTime() const;
    void dropBuffer();

    std::ostream &m_diagnostics;
    // Set while the waits are abandoned; every wait of the backend watches it, so it is
    // made before the backend and outlives it.
    WakeEvent m_abandon;
    std::unique_ptr<PortBackend> m_port;
    // What the open port was opened with: the device asked for and its line settings.
    std::string m_device;
    PortConfig m_config;
    // The port that went away, kept to open it again; m_lostDevice is empty when none.
    std::string m_lostDevice;
    PortConfig m_lostConfig;
    // Whether the next SENDBYTE or CLEARBUFFER begins an exchange.
    bool m_exchangeBegins = true;
    OpenFailure m_lastOpenFailure;
    std::array<unsigned char, 4096> m_buffer{};
    size_t m_readPos = 0;
    size_t m_endPos = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_timedOut = false;
    int m_bytesDue = 0;             // of the reply announced by expectBytes
    bool m_replyUnderWay = false;   // a byte of it has come
    PortBackend::Clock::time_point m_replyBegan;   // when its first bytes were read
    size_t m_replyRead = 0;         // bytes read since expectBytes
};
