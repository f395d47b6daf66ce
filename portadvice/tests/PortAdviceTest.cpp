/*
 * Checks the advice texts in German and English against made-up failures and port lists, and in a
 * few places against the ports of the machine that runs the tests. A table of cases covers the
 * advice for a single failure, and further tests cover how message-box text joins several failures
 * and lists the ports once. Another scans the finished texts for device paths and accepts only
 * those that were tried or listed. The last test uses no made-up failure: a forked child is
 * refused a pseudo-terminal, passes what SerialPort recorded to portAdvice, and reports to the
 * parent through its exit status.
 */
#include "portadvice/PortAdvice.h"
#include "serial/SerialPort.h"
#include "serial/testing/PtyPair.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <vector>

using portadvice::Language;
using Kind = OpenFailure::Kind;

namespace {

// One row of the table: `failure`, `language` and `existing` are the arguments of portAdvice, the
// two lists are pieces of text to look for in its result. `what` only labels the row when a check
// fails.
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
    // ttyUSB0 stands before ttyS0 on purpose: the rows expect "/dev/ttyUSB0, /dev/ttyS0", so the
    // advice has to keep the caller's order. Sorting by name would put ttyS0 first and fail them.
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
        {"system words that begin with ours", {Kind::NotATerminal, "\\\\.\\COM2", "Not a serial port (Invalid function)"},
         Language::English, usb, {"Reason: not a serial port (Invalid function)\n"}, {"port (not a serial port"}},
        {"bad mode string has no device", {Kind::BadSettings, "", "needs baud"}, Language::English, usb,
         {"Reason: settings not possible (needs baud)"}, {"Device:", "Serial devices", "dialout"}},
        {"other", {Kind::Other, "/dev/ttyS0", "Resource temporarily unavailable"}, Language::German, usb,
         {"Gerät: /dev/ttyS0", "Öffnen nicht möglich (Resource temporarily unavailable)"}, {"Vorhandene"}},
    };
    for (const AdviceCase &row : cases) {
        // All rows share the same check lines, so without this label a failure would not say which
        // row it came from.
        SCOPED_TRACE(row.what);
        const std::string advice = portadvice::portAdvice(row.failure, row.language, row.existing);
        // Each search starts where the previous piece was found, which is what enforces the order.
        // A piece that is missing leaves `from` alone, so the pieces after it are still checked
        // from the last match.
        size_t from = 0;
        for (const char *part : row.mentions) {
            const size_t at = advice.find(part, from);
            EXPECT_NE(at, std::string::npos) << "missing \"" << part << "\" in:\n" << advice;
            if (at != std::string::npos)
                from = at;
        }
        // These are searched from the start of the text, because an unwanted piece is wrong
        // wherever it stands.
        for (const char *part : row.notMentions)
            EXPECT_EQ(advice.find(part), std::string::npos) << "\"" << part << "\" in:\n" << advice;
        // back() needs a text that is not empty. A row of kind None, whose advice is empty,
        // therefore does not belong in this table.
        EXPECT_NE(advice.back(), '\n');
    }
}

TEST(PortAdvice, BoxTextKeepsTheFixedTextFirstAndAddsEachFailure)
{
    const std::string fixed = "Öffnen der Com fehlgeschlagen";
    // With no failures, or only a default one that has nothing to say, not even a separating blank
    // line may follow the fixed text.
    EXPECT_EQ(portadvice::portFailureText(fixed, {}, Language::German), fixed);
    EXPECT_EQ(portadvice::portFailureText(fixed, {OpenFailure{}}, Language::German), fixed);

    const std::string text = portadvice::portFailureText(
        fixed,
        {{Kind::Busy, "/dev/ttyUSB0", "in use"}, {Kind::PermissionDenied, "/dev/ttyUSB1", "Permission denied"}},
        Language::German);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this piece.
    EXPECT_EQ(text.rfind(fixed + "\n\nGerät: /dev/ttyUSB0\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nGerät: /dev/ttyUSB1\n"), std::string::npos) << text;
    // Only the second failure can bring in "dialout", since the table forbids the word in the
    // advice for a busy port. Finding it shows that the second failure's remedy is there, not just
    // its device line.
    EXPECT_NE(text.find("dialout"), std::string::npos) << text;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PortAdvice, BoxTextListsTheDevicesOnceAndHowToPointAComPortAtOne)
{
    const std::vector<OpenFailure> missing{{Kind::NotFound, "/dev/ttyS0", "Input/output error"},
                                           {Kind::NotFound, "/dev/ttyS1", "x"}};
    const std::string text =
        portadvice::portFailureText("COM Error", missing, Language::English, {"/dev/ttyUSB0", "/dev/ttyS4"});
    // The whole text is compared, so a second port list after either of the two missing devices
    // would fail. The example at the end is expected to use the first port of the list,
    // /dev/ttyUSB0.
    EXPECT_EQ(text, "COM Error\n\nDevice: /dev/ttyS0\nReason: no such device (Input/output error)\n\n"
                    "Device: /dev/ttyS1\nReason: no such device (x)\n\n"
                    "Serial devices on this machine: /dev/ttyUSB0, /dev/ttyS4\n"
                    "COMn is the device named in the environment variable SERIAL_COMn, e.g. SERIAL_COM1=/dev/ttyUSB0");

    const std::string none = portadvice::portFailureText("COM Error", missing, Language::German, {});
    EXPECT_NE(none.find("keine seriellen Geräte"), std::string::npos) << none;
    // Without ports there is none to use as an example, so the text must stop after the general
    // sentence. Checking the end rules out an example behind it.
    EXPECT_TRUE(none.ends_with("\nDie Com n ist das Gerät in der Umgebungsvariablen SERIAL_COMn.")) << none;

    const std::string here = portadvice::portFailureText("COM Error", missing, Language::English);
    // Whether the test machine has serial ports is unknown, so either the list or the statement
    // that there are none may appear. The sum of 1 demands one of them, and only once although two
    // devices are missing.
    EXPECT_EQ(occurrences(here, "Serial devices on this machine: ") + occurrences(here, "has no serial devices"), 1u)
        << here;
}

// Every device path in a text, but for globs such as /dev/ttyUSB*.
std::vector<std::string> devicesNamed(const std::string &text)
{
    std::vector<std::string> devices;
    for (size_t at = text.find("/dev/"); at != std::string::npos; at = text.find("/dev/", at + 1)) {
        // A path at the very end of the text has no delimiter, as in "SERIAL_COM1=/dev/ttyUSB0";
        // then the rest of the text is taken. A full stop does not end a path, so "/dev/ttyS0."
        // would keep its dot and match no port.
        const size_t end = text.find_first_of(" ,()\n", at);
        const std::string device = text.substr(at, end == std::string::npos ? end : end - at);
        if (device.find('*') == std::string::npos)
            devices.push_back(device);
    }
    return devices;
}

TEST(PortAdvice, NamesNoPortThatTheListDoesNotHold)
{
    const std::vector<std::vector<std::string>> lists{
        {}, {"/dev/ttyS0"}, {"/dev/ttyUSB1", "/dev/ttyACM0", "/dev/pts/4"}, portadvice::machinePorts()};
    const std::vector<OpenFailure> failures{
        {Kind::NotFound, "/dev/ttyS1", "Input/output error"}, {Kind::NotATerminal, "/tmp/x", "not a terminal"},
        {Kind::PermissionDenied, "/dev/ttyUSB0", "Permission denied"}, {Kind::Busy, "/dev/ttyUSB9", "in use"},
        {Kind::BadSettings, "", "needs baud"}, {Kind::Other, "/dev/ttyS3", "Resource temporarily unavailable"}};
    for (const std::vector<std::string> &ports : lists) {
        for (const Language language : {Language::German, Language::English}) {
            std::vector<std::string> texts{portadvice::portFailureText("Öffnen der Com fehlgeschlagen", failures,
                                                                       language, ports)};
            for (const OpenFailure &failure : failures)
                texts.push_back(portadvice::portAdvice(failure, language, ports));
            // The overloads without a list ask for machinePorts() themselves, so their texts can
            // be judged only against that same list. On a machine without ports the empty list
            // qualifies as well.
            if (ports == portadvice::machinePorts()) {
                texts.push_back(portadvice::portFailureText("COM Error", failures, language));
                texts.push_back(portadvice::portAdvice(failures[0], language));
            }
            for (const std::string &text : texts) {
                for (const std::string &device : devicesNamed(text)) {
                    // The device of any failure counts as tried, because the box text covers all
                    // of them at once. "/tmp/x" never gets here, as devicesNamed() collects only
                    // paths under /dev/.
                    const bool tried = std::any_of(failures.begin(), failures.end(),
                                                   [&](const OpenFailure &f) { return f.device == device; });
                    const bool listed = std::find(ports.begin(), ports.end(), device) != ports.end();
                    EXPECT_TRUE(tried || listed) << device << " named in:\n" << text;
                }
            }
        }
    }
}

// A real refusal for want of permission. Root may open anything, so as root the child
// gives up its rights first and opens as `nobody`.
TEST(SerialDevices, DeviceWithoutPermissionGetsTheDialoutAdvice)
{
    PtyPair board;
    // Mode 0 refuses the owner too, so an ordinary user needs no change of identity to be turned
    // away.
    ASSERT_EQ(::chmod(board.slavePath().c_str(), 0), 0);
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights for the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Every way out of this block is _exit, so the child never returns into the test runner and
    // skips the exit handlers it inherited.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The order matters: after setuid the process may no longer change its groups, so these go
        // first. A user who is not root skips all three calls.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(10);
        std::ostringstream diagnostics;
        SerialPort port(diagnostics);
        // openDevice returns 0 when the port did not open, so any other value means that the
        // refusal did not happen.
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
    // A child killed by a signal has no exit status, so this has to hold before WEXITSTATUS is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop rights, 11: opened, 12: other failure, 13: no advice";
}

} // namespace
