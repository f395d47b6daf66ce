// Mode strings, good and bad, and the mapping of port names to device paths.
#include "serial/ComDevices.h"
#include "serial/ModeString.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

// Runs parseModeString over a table of accepted modes and a table of refused ones, then checks how
// devicePathForPort turns a port number into a path. Accepted rows compare the whole PortConfig,
// while refused rows look for a fragment of the reason, so the wording around that fragment may
// change. The mapping test changes the process environment between calls and expects each call to
// see the change, so it removes its variables again.
struct GoodMode {
    const char *mode;
    // Filled by position, in the order of the mode string: port, baud rate, parity, data bits,
    // stop bits.
    PortConfig expected;
};

const GoodMode kGoodModes[] = {
    {"COM1,38400,N,8,1", {1, 38400, Parity::None, 8, 1}},
    {"COM2,38400,N,8,1", {2, 38400, Parity::None, 8, 1}},
    {"COM1:19200,N,8,1", {1, 19200, Parity::None, 8, 1}},
    {"COM2:19200,N,8,1", {2, 19200, Parity::None, 8, 1}},
    {"COM256,50,E,7,2", {256, 50, Parity::Even, 7, 2}},
    {"COM10:230400,O,5,1", {10, 230400, Parity::Odd, 5, 1}},
    {"COM3,134,N,6,2", {3, 134, Parity::None, 6, 2}},
    {"com4,9600,e,8,1", {4, 9600, Parity::Even, 8, 1}},
};

TEST(ModeString, ParsesBothFormsAndAllLineSettings)
{
    for (const GoodMode &row : kGoodModes) {
        SCOPED_TRACE(row.mode);
        std::string whyNot;
        const std::optional<PortConfig> config = parseModeString(row.mode, &whyNot);
        // Must stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(config.has_value()) << whyNot;
        EXPECT_EQ(*config, row.expected);
    }
}

struct BadMode {
    const char *mode;
    const char *reasonMentions;
};

// The port name runs to the first comma or colon, hence "COM1;38400" as one name. After it only
// commas separate, so "38400:N:8:1" counts as a single field and the reason asks for the missing
// ones. COM99999999999 exceeds 32 bits and must be refused, not wrapped into range.
const BadMode kBadModes[] = {
    {"", "is not \"COMn"},
    {"garbage", "is not \"COMn"},
    {"COM1", "is not \"COMn"},
    {"COM0,38400,N,8,1", "\"COM0\""},
    {"COM257,38400,N,8,1", "\"COM257\""},
    {"COM01,38400,N,8,1", "\"COM01\""},
    {"COM-1,38400,N,8,1", "\"COM-1\""},
    {"COM99999999999,38400,N,8,1", "\"COM99999999999\""},
    {"COM,38400,N,8,1", "\"COM\""},
    {"LPT1,38400,N,8,1", "\"LPT1\""},
    {" COM1,38400,N,8,1", "\" COM1\""},
    {"COM1;38400,N,8,1", "\"COM1;38400\""},
    {"COM1:38400:N:8:1", "needs baud"},
    {"COM1,38400,N,8", "needs baud"},
    {"COM1,38400,N,8,1,", "needs baud"},
    {"COM1,38401,N,8,1", "baud rate \"38401\""},
    {"COM1,0,N,8,1", "baud rate \"0\""},
    {"COM1,,N,8,1", "baud rate \"\""},
    {"COM1, 38400,N,8,1", "baud rate \" 38400\""},
    {"COM1,38400,X,8,1", "parity \"X\""},
    {"COM1,38400,M,8,1", "parity \"M\""},
    {"COM1,38400,NO,8,1", "parity \"NO\""},
    {"COM1,38400,N,9,1", "data bits \"9\""},
    {"COM1,38400,N,4,1", "data bits \"4\""},
    {"COM1,38400,N,8,3", "stop bits \"3\""},
    {"COM1,38400,N,8,1.5", "stop bits \"1.5\""},
    {"\xff\xfe,\x01", "is not one of COM1..COM256"},
};

TEST(ModeString, RefusesMalformedAndUnsupportedModesWithAReason)
{
    for (const BadMode &row : kBadModes) {
        SCOPED_TRACE(row.mode);
        std::string whyNot;
        EXPECT_FALSE(parseModeString(row.mode, &whyNot).has_value());
        EXPECT_NE(whyNot.find(row.reasonMentions), std::string::npos) << whyNot;
        // The reason ends up inside a one-line diagnostic.
        EXPECT_EQ(whyNot.find('\n'), std::string::npos);
        // The reason pointer may be left out.
        EXPECT_FALSE(parseModeString(row.mode).has_value());
    }
}

// Sets or, with nullptr, removes an environment variable.
void setEnvironment(const char *name, const char *value)
{
#ifdef _WIN32
    ::_putenv_s(name, value ? value : ""); // an empty value removes it
#else
    // Here an empty value stays set as an empty variable, unlike on Windows, and the empty-mapping
    // check below relies on that.
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
#endif
}

#ifdef _WIN32
const char *const kSystemPort7 = "\\\\.\\COM7";
const char *const kSystemPort8 = "\\\\.\\COM8";
const char *const kSystemPort256 = "\\\\.\\COM256";
#else
// COM ports count from 1 and ttyS devices from 0, so COM7 is ttyS6 and COM256 is ttyS255.
const char *const kSystemPort7 = "/dev/ttyS6";
const char *const kSystemPort8 = "/dev/ttyS7";
const char *const kSystemPort256 = "/dev/ttyS255";
#endif

TEST(ModeString, MapsPortsToTheEnvironmentOrToTheSystemsOwnPorts)
{
    // The variable may be inherited from the shell that runs the tests, so it is removed before
    // the default is checked.
    setEnvironment("SERIAL_COM7", nullptr);
    EXPECT_EQ(devicePathForPort(7), kSystemPort7);
    EXPECT_EQ(devicePathForPort(256), kSystemPort256);
    setEnvironment("SERIAL_COM7", "/dev/pts/42");
    EXPECT_EQ(devicePathForPort(7), "/dev/pts/42");
    setEnvironment("SERIAL_COM8", nullptr);
    EXPECT_EQ(devicePathForPort(8), kSystemPort8) << "SERIAL_COM7 maps COM7 only";
    setEnvironment("SERIAL_COM7", "");
    EXPECT_EQ(devicePathForPort(7), kSystemPort7) << "an empty mapping counts as none";
    setEnvironment("SERIAL_COM7", nullptr);
}

TEST(ModeString, AChosenDeviceStandsForItsPortUnlessTheEnvironmentNamesOne)
{
    setEnvironment("SERIAL_COM7", nullptr);
    chooseComDevice(7, "/dev/serial/by-id/usb-adapter");
    EXPECT_EQ(comDevice(7), (ComDevice{"/dev/serial/by-id/usb-adapter", ComSource::Chosen}));
    EXPECT_EQ(devicePathForPort(7), "/dev/serial/by-id/usb-adapter");
    EXPECT_EQ(comDevice(8), (ComDevice{kSystemPort8, ComSource::System})) << "chosen for COM7 only";

    setEnvironment("SERIAL_COM7", "/dev/pts/42");
    EXPECT_EQ(comDevice(7), (ComDevice{"/dev/pts/42", ComSource::Environment}));
    setEnvironment("SERIAL_COM7", nullptr);

    chooseComDevice(7, "");
    EXPECT_EQ(comDevice(7), (ComDevice{kSystemPort7, ComSource::System})) << "an empty choice drops it";
}

} // namespace
