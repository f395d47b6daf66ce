// One Windows COM port opened for raw byte exchange through the Win32 communications API:
// the Windows backend of SerialPort. It opens the port (Windows grants it to one holder
// only), sets its line from the mode string, bounds each read and write with the port's
// time-outs, ends a wait at once when the stop event is set, and restores the settings
// found at open when it closes.
#pragma once

#include "serial/ModeString.h"
#include "serial/PortBackend.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>
#include <string>

// current changed for raw byte exchange with config's line settings: binary, no flow
// control in either direction, DTR and RTS raised and left alone, parity generated but not
// checked, no byte dropped or replaced, errors never stop the port.
DCB rawCommState(const DCB &current, const PortConfig &config);

// The system's words for a Win32 error code, one line without the final full stop.
std::string win32ErrorText(DWORD error);

class Win32Port : public PortBackend {
public:
    // Opens the port at path (such as \\.\COM3) and applies config; on failure returns
    // nothing and the reason in failure.
    static std::unique_ptr<Win32Port> open(const std::string &path, const PortConfig &config,
                                           OpenFailure &failure);
    // Restores the line settings and time-outs found at open and closes the port.
    ~Win32Port() override;
    Win32Port(const Win32Port &) = delete;
    Win32Port &operator=(const Win32Port &) = delete;

    const std::string &name() const override { return m_path; }
    // By port name, without regard to case or the \\.\ prefix: COM3 and \\.\com3 are one.
    bool isSamePort(const std::string &path) const override;
    bool applyConfig(const PortConfig &config, std::string &whyNot) override;
    IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline, size_t &count,
                      std::string &whyGone) override;
    IoStatus writeByte(unsigned char byte, Clock::time_point deadline,
                       std::string &whyGone) override;
    void dropInput() override;

    // Bytes the system holds for the port and nobody has read yet.
    size_t queuedInput() const;

private:
    Win32Port(HANDLE handle, HANDLE lock, std::string path);
    // Sets the port's time-outs unless they are set so already.
    bool useTimeouts(const COMMTIMEOUTS &timeouts);
    // One overlapped ReadFile into `buffer` (or WriteFile from it) under `timeouts`: Done
    // with the count in `done`, Stopped when the stop event ended it first, or Gone with
    // the reason when it failed.
    IoStatus transfer(std::span<unsigned char> buffer, const COMMTIMEOUTS &timeouts, DWORD &done,
                      std::string &whyGone, bool writing = false);

    // Whether the device still answers; false with the reason when it went away.
    bool isThere(std::string &whyGone) const;

    HANDLE m_handle;
    HANDLE m_lock; // the port's named lock, see open()
    HANDLE m_ioDone = nullptr; // signalled when the overlapped operation under way ends
    std::string m_path;
    DCB m_savedState{};
    COMMTIMEOUTS m_savedTimeouts{};
    COMMTIMEOUTS m_timeouts{};
    bool m_restoreOnClose = false;
};
