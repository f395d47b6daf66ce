// One terminal device opened for raw byte exchange through POSIX termios: the platform
// backend of SerialPort. It opens, locks, configures and restores the device and moves
// bytes with poll() and non-blocking read()/write(); it keeps no buffer of its own.
#pragma once

#include "ModeString.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <termios.h>

// current changed for raw byte exchange with config's line settings: no echo, no line
// editing, no translation, no signals, no flow control, modem lines ignored, read() never
// waits. Nothing when the baud rate has no termios code here.
std::optional<termios> rawLineSettings(const termios &current, const PortConfig &config);

class PosixPort {
public:
    using Clock = std::chrono::steady_clock;
    enum class IoStatus { Done, TimedOut, Gone };

    // Opens the terminal device at path for this program alone and applies config; on
    // failure returns nothing and a one-line reason in whyNot.
    static std::unique_ptr<PosixPort> open(const std::string &path, const PortConfig &config,
                                           std::string &whyNot);
    // Restores the settings found at open, releases the device and closes it.
    ~PosixPort();
    PosixPort(const PosixPort &) = delete;
    PosixPort &operator=(const PosixPort &) = delete;

    const std::string &path() const { return m_path; }
    // Whether path names the device this port has open (by device number, so that a
    // second name for the same device counts).
    bool isDevice(const std::string &path) const;
    // Applies line settings to the open device.
    bool applyConfig(const PortConfig &config, std::string &whyNot);

    // Reads what has arrived into `into`, waiting until the deadline for the first byte.
    // Done with count > 0, TimedOut, or Gone with a reason when the device went away.
    IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline, size_t &count,
                      std::string &whyGone);
    // Writes one byte, waiting until the deadline for room in the output queue; returns at
    // once when the byte is queued, without waiting for it to leave the line.
    IoStatus writeByte(unsigned char byte, Clock::time_point deadline, std::string &whyGone);
    // Drops the input the system holds for this device.
    void dropInput();

private:
    PosixPort(int fd, std::string path);

    int m_fd;
    std::string m_path;
    dev_t m_device = 0;
    termios m_saved{};
    bool m_restoreOnClose = false;
    bool m_exclusiveSet = false;
};
