// This machine's ports through libudev: checked against sysfs as the kernel shows it, and
// a pseudo-terminal that a SERIAL_COMn names, as a simulated board is used.
#include "portlist/SerialPorts.h"
#include "serial/testing/PtyPair.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// stat follows symbolic links, so a link to a device counts as one; a path that does not exist
// gives false.
bool isCharacterDevice(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The UART type sysfs gives for a serial-core port ("/sys/class/tty/ttyS0/type").
std::optional<int> uartType(const std::string &name)
{
    // A missing file and one that does not start with a number both make the read fail, which
    // gives nullopt instead of a type of 0.
    std::ifstream in("/sys/class/tty/" + name + "/type");
    int type = 0;
    if (!(in >> type))
        return std::nullopt;
    return type;
}

// Checks both directions: each listed path must be a device, and each ttyS node must be listed
// exactly when its UART type is not 0.
TEST(SystemPorts, HoldsExactlyTheTtySNodesWithAUartAndOnlyDevicesThatExist)
{
    const std::vector<std::string> devices = portlist::devicesOf(portlist::serialPortsHere());
    for (const std::string &device : devices)
        EXPECT_TRUE(isCharacterDevice(device)) << device;

    // With the error code, a machine without this directory gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto &entry : fs::directory_iterator("/sys/class/tty", error)) {
        const std::string name = entry.path().filename().string();
        // sysfs can name a port that has no node under /dev, as in a container; such a port says
        // nothing about the list.
        if (!name.starts_with("ttyS") || !isCharacterDevice("/dev/" + name))
            continue;
        const bool listed = std::count(devices.begin(), devices.end(), "/dev/" + name) > 0;
        // A port without a readable type counts as one without a UART, so it must not be listed.
        EXPECT_EQ(listed, uartType(name).value_or(0) != 0) << name;
    }
}

TEST(SystemPorts, ListsThePseudoTerminalThatASerialComVariableNames)
{
    // Must live to the end of the test: the slave path is still resolved in the checks below.
    PtyPair board;
    // The process id keeps test runs going on at the same time from using each other's link.
    const fs::path link = fs::temp_directory_path() / ("portlist_tests." + std::to_string(::getpid()));
    // create_symlink fails on a name that exists, so a link left by an earlier run goes first.
    fs::remove(link);
    fs::create_symlink(board.slavePath(), link);
    ::setenv("SERIAL_COM9", link.c_str(), 1);
    // The variable and the link have to exist during this call. Both are removed before the
    // checks, so a failing assertion leaves neither behind.
    const std::vector<portlist::SerialPortInfo> ports = portlist::serialPortsHere();
    ::unsetenv("SERIAL_COM9");
    fs::remove(link);

    // The entry is expected under the node the link leads to, so the search compares with the
    // canonical path.
    const auto entry = std::find_if(ports.begin(), ports.end(), [&](const portlist::SerialPortInfo &port) {
        return port.device == fs::canonical(board.slavePath()).string();
    });
    // ASSERT ends the test here, because the checks below dereference the iterator.
    ASSERT_NE(entry, ports.end()) << "no entry for " << board.slavePath();
    EXPECT_EQ(entry->comNames, std::vector<std::string>{"COM9"});
    EXPECT_EQ(entry->byId, "");
    EXPECT_FALSE(entry->usb.has_value());
    EXPECT_EQ(&*entry, &ports.back()) << "the named terminals come after the enumerated ports";
}

} // namespace
