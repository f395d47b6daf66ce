#include "PortAdvice.h"

#include "PtyPair.h"
#include "SerialPort.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using portadvice::Language;
using Kind = OpenFailure::Kind;

namespace {

struct AdviceCase {
    const char *what;
    OpenFailure failure;
    Language language;
    std::vector<std::string> existing;
    std::vector<const char *> mentions;   // in this order
    std::vector<const char *> notMentions;
};

TEST(PortAdvice, SaysDeviceReasonAndTheOneThingToDo)
{
    const std::vector<std::string> usb{"/dev/ttyUSB0", "/dev/ttyS0"};
    const AdviceCase cases[] = {
        {"permission, German", {Kind::PermissionDenied, "/dev/ttyUSB0", "Permission denied"}, Language::German, usb,
         {"Gerät: /dev/ttyUSB0", "Grund: keine Berechtigung (Permission denied)", "Gruppe dialout",
          "sudo usermod -aG dialout $USER"},
         {"Vorhandene"}},
        {"permission, English", {Kind::PermissionDenied, "/dev/ttyS0", "Permission denied"}, Language::English, usb,
         {"Device: /dev/ttyS0", "Reason: permission denied\n", "dialout group", "sudo usermod -aG dialout $USER"},
         {"Serial devices", "(Permission denied)"}},
        {"busy, German", {Kind::Busy, "/dev/ttyACM0", "in use by another program"}, Language::German, usb,
         {"Gerät: /dev/ttyACM0", "Gerät belegt (in use by another program)", "anderes Programm"},
         {"dialout", "Vorhandene"}},
        {"busy, English", {Kind::Busy, "/dev/ttyACM0", "in use"}, Language::English, usb,
         {"Device: /dev/ttyACM0", "device busy", "Another program holds the port"}, {"dialout"}},
        {"missing, others there", {Kind::NotFound, "/dev/ttyUSB3", "No such file or directory"}, Language::English, usb,
         {"Device: /dev/ttyUSB3", "no such device", "Serial devices on this machine: /dev/ttyUSB0, /dev/ttyS0"},
         {"dialout"}},
        {"missing, none there", {Kind::NotFound, "/dev/ttyS1", "Input/output error"}, Language::German, {},
         {"Gerät: /dev/ttyS1", "Gerät nicht vorhanden", "keine seriellen Geräte"}, {"Vorhandene"}},
        {"not a terminal lists the devices", {Kind::NotATerminal, "/tmp/x", "not a terminal device"}, Language::German,
         usb, {"keine serielle Schnittstelle", "Vorhandene serielle Geräte: /dev/ttyUSB0, /dev/ttyS0"}, {}},
        {"bad mode string has no device", {Kind::BadSettings, "", "needs baud"}, Language::English, usb,
         {"Reason: settings not possible (needs baud)"}, {"Device:", "Serial devices", "dialout"}},
        {"other", {Kind::Other, "/dev/ttyS0", "Resource temporarily unavailable"}, Language::German, usb,
         {"Gerät: /dev/ttyS0", "Öffnen nicht möglich (Resource temporarily unavailable)"}, {"Vorhandene"}},
    };
    for (const AdviceCase &row : cases) {
        SCOPED_TRACE(row.what);
        const std::string advice = portadvice::portAdvice(row.failure, row.language, row.existing);
        size_t from = 0;
        for (const char *part : row.mentions) {
            const size_t at = advice.find(part, from);
            EXPECT_NE(at, std::string::npos) << "missing \"" << part << "\" in:\n" << advice;
            if (at != std::string::npos)
                from = at;
        }
        for (const char *part : row.notMentions)
            EXPECT_EQ(advice.find(part), std::string::npos) << "\"" << part << "\" in:\n" << advice;
        EXPECT_NE(advice.back(), '\n');
    }
}

TEST(PortAdvice, BoxTextKeepsTheFixedTextFirstAndAddsEachFailure)
{
    const std::string fixed = "Öffnen der Com fehlgeschlagen";
    EXPECT_EQ(portadvice::portFailureText(fixed, {}, Language::German), fixed);
    EXPECT_EQ(portadvice::portFailureText(fixed, {OpenFailure{}}, Language::German), fixed);

    const std::string text = portadvice::portFailureText(
        fixed,
        {{Kind::Busy, "/dev/ttyUSB0", "in use"}, {Kind::PermissionDenied, "/dev/ttyUSB1", "Permission denied"}},
        Language::German);
    EXPECT_EQ(text.rfind(fixed + "\n\nGerät: /dev/ttyUSB0\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nGerät: /dev/ttyUSB1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("dialout"), std::string::npos) << text;
}

size_t occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PortAdvice, BoxTextListsTheDevicesOnceAndHowToPointAComPortAtOne)
{
    const std::string text = portadvice::portFailureText(
        "COM Error", {{Kind::NotFound, "/dev/ttyS0", "Input/output error"}, {Kind::NotFound, "/dev/ttyS1", "x"}},
        Language::English);
    EXPECT_EQ(occurrences(text, "Serial devices on this machine: ") + occurrences(text, "has no serial devices"), 1u)
        << text;
    EXPECT_EQ(occurrences(text, "SERIAL_COM1=/dev/"), 1u) << text;
    EXPECT_EQ(text.rfind("COM Error\n\nDevice: /dev/ttyS0\nReason: no such device (Input/output error)\n\n"
                         "Device: /dev/ttyS1\n",
                         0),
              0u)
        << text;
}

struct ScratchDev {
    ScratchDev()
    {
        path = fs::temp_directory_path() / ("portadvice_tests." + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~ScratchDev() { fs::remove_all(path); }
    void link(const char *name, const fs::path &target) const { fs::create_symlink(target, path / name); }
    fs::path path;
};

TEST(SerialDevices, ListsUsbNodesAndTheTtySThatAnswer)
{
    PtyPair usbAdapter;
    PtyPair uart;
    ScratchDev dev;
    std::ofstream((dev.path / "plain").string()) << "no device";
    dev.link("ttyS10", uart.slavePath());     // a port behind it
    dev.link("ttyS2", "/dev/null");           // a device, but no terminal
    dev.link("ttyS3", dev.path / "missing");  // dangling
    dev.link("ttyUSB1", usbAdapter.slavePath());
    dev.link("ttyUSB0", dev.path / "plain");  // not a device at all
    dev.link("ttyUSBx", usbAdapter.slavePath());
    dev.link("tty0", uart.slavePath());       // a console, not a serial port
    dev.link("ttyACM0", usbAdapter.slavePath());

    const std::vector<std::string> expected{(dev.path / "ttyUSB1").string(), (dev.path / "ttyACM0").string(),
                                            (dev.path / "ttyS10").string()};
    EXPECT_EQ(portadvice::serialDevices(dev.path.string()), expected);
    EXPECT_TRUE(portadvice::serialDevices((dev.path / "missing").string()).empty());
}

// A real refusal for want of permission. Root may open anything, so as root the child
// gives up its rights first and opens as `nobody`.
TEST(SerialDevices, DeviceWithoutPermissionGetsTheDialoutAdvice)
{
    PtyPair board;
    ASSERT_EQ(::chmod(board.slavePath().c_str(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(10);
        std::ostringstream diagnostics;
        SerialPort port(diagnostics);
        if (port.openDevice(board.slavePath(), PortConfig{}) != 0)
            ::_exit(11);
        const OpenFailure failure = port.lastOpenFailure();
        if (failure.kind != Kind::PermissionDenied || failure.device != board.slavePath())
            ::_exit(12);
        const std::string advice = portadvice::portAdvice(failure, Language::English);
        ::_exit(advice.find("sudo usermod -aG dialout $USER") != std::string::npos ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop rights, 11: opened, 12: other failure, 13: no advice";
}

} // namespace
