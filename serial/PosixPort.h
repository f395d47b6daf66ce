// One terminal device opened for raw byte exchange through POSIX termios: the platform
// backend of SerialPort. It opens, locks, configures and restores the device and moves
// bytes with ppoll() and non-blocking read()/write(); it keeps no buffer of its own.
#pragma once

#include "serial/ModeString.h"
#include "serial/PortBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <termios.h>

// current changed for raw byte exchange with config's line settings: no echo, no line
// editing, no translation, no signals, no flow control, modem lines ignored, read() never
// waits. Nothing when the baud rate has no termios code here.
std::optional<termios> rawLineSettings(const termios &current, const PortConfig &config);

class PosixPort : public PortBackend {
public:
    // Opens the terminal device at path for this program alone and applies config; on
    // failure returns nothing and the reason in failure.
    static std::unique_ptr<PosixPort> open(const std::string &path, const PortConfig &config,
                                           OpenFailure &failure);
    // Restores the settings found at open, releases the device and closes it.
    ~PosixPort() override;
    PosixPort(const PosixPort &) = delete;
    PosixPort &operator=(const PosixPort &) = delete;

    const std::string &name() const override { return m_path; }
    // By device number, so that a second name for the same device counts.
    bool isSamePort(const std::string &path) const override;
    bool applyConfig(const PortConfig &config, std::string &whyNot) override;
    IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline, size_t &count,
                      std::string &whyGone) override;
    IoStatus writeByte(unsigned char byte, Clock::time_point deadline,
                       std::string &whyGone) override;
    void dropInput() override;

private:
    // What waitFor gives when the watched stop event was set.
    static constexpr int kStopped = -2;

    PosixPort(int fd, std::string path);
    // Waits for `events` on the device until the deadline or the stop event. Gives the
    // device's events, 0 when the deadline passed, kStopped, or -1 when ppoll failed.
    int waitFor(short events, Clock::time_point deadline) const;

    int m_fd;
    std::string m_path;
    dev_t m_device = 0;
    termios m_saved{};
    bool m_restoreOnClose = false;
    bool m_exclusiveSet = false;
};
