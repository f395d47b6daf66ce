// Network port names, good and bad, and what a build without network ports makes of them.
#include "serial/NetworkAddress.h"
#include "serial/SerialPort.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Scheme = NetworkAddress::Scheme;

struct GoodName {
    const char *name;
    NetworkAddress expected;
};

const GoodName kGoodNames[] = {
    {"rfc2217://127.0.0.1:2217", {Scheme::Rfc2217, "127.0.0.1", 2217}},
    {"tcp://lab-pc.example.org:4001", {Scheme::Tcp, "lab-pc.example.org", 4001}},
    {"RFC2217://Board1:1", {Scheme::Rfc2217, "Board1", 1}},
    {"Tcp://host:65535", {Scheme::Tcp, "host", 65535}},
    {"tcp://[::1]:2000", {Scheme::Tcp, "::1", 2000}},
    {"rfc2217://[fe80::1:2]:7000", {Scheme::Rfc2217, "fe80::1:2", 7000}},
};

TEST(NetworkAddress, ParsesBothSchemesWithNamesAndAddresses)
{
    for (const GoodName &row : kGoodNames) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(isNetworkPortName(row.name));
        std::string whyNot;
        const std::optional<NetworkAddress> address = parseNetworkAddress(row.name, &whyNot);
        // This has to be an ASSERT, since the next line dereferences the optional; on failure the
        // parser's own reason is printed.
        ASSERT_TRUE(address.has_value()) << whyNot;
        EXPECT_EQ(*address, row.expected);
    }
}

// reasonMentions is a fragment to be found in the reason, so the rest of the wording may change
// without touching the table.
struct BadName {
    const char *name;
    const char *reasonMentions;
};

// Hosts that could carry options or other text into a resolver or the protocol library
// are refused, as are ports out of range.
const BadName kBadNames[] = {
    {"rfc2217://", "is not rfc2217://HOST:PORT"},
    {"rfc2217://host", "is not rfc2217://HOST:PORT"},
    {"tcp://:2000", "host \"\""},
    {"tcp://host,1234:2000", "host \"host,1234\""},
    {"tcp://host),tcp,evil:2000", "host \"host),tcp,evil\""},
    {"tcp://-oProxy:2000", "host \"-oProxy\""},
    {"tcp://.hidden:2000", "host \".hidden\""},
    {"tcp://user@host:2000", "host \"user@host\""},
    {"tcp://host/path:2000", "host \"host/path\""},
    {"tcp://ho st:2000", "host \"ho st\""},
    {"tcp://::1:2000", "host \"::1\""},
    {"tcp://[host]:2000", "host \"host\""},
    {"tcp://[::1]x:2000", "host \"[::1]x\""},
    {"tcp://host:0", "port \"0\""},
    {"tcp://host:65536", "port \"65536\""},
    {"tcp://host:02000", "port \"02000\""},
    {"tcp://host:", "port \"\""},
    {"tcp://host:20a", "port \"20a\""},
    {"tcp://host:+20", "port \"+20\""},
    {"tcp://host:99999999999", "port \"99999999999\""},
};

TEST(NetworkAddress, RefusesMalformedNamesWithTheReason)
{
    for (const BadName &row : kBadNames) {
        SCOPED_TRACE(row.name);
        // A malformed name still counts as a network port name. It goes by the scheme prefix
        // alone, so the user hears what is wrong with the host or port.
        EXPECT_TRUE(isNetworkPortName(row.name));
        std::string whyNot;
        EXPECT_FALSE(parseNetworkAddress(row.name, &whyNot).has_value());
        EXPECT_NE(whyNot.find(row.reasonMentions), std::string::npos) << whyNot;
    }
}

TEST(NetworkAddress, OtherNamesAreNoNetworkPorts)
{
    for (const char *name : {"/dev/ttyS0", "/dev/pts/3", "COM1", "udp://host:1", "tcp:/host:1",
                             "xtcp://host:1", "rfc2217:host:1", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isNetworkPortName(name));
    }
}

TEST(NetworkAddress, MalformedNameFailsTheOpenWithItsReason)
{
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    EXPECT_EQ(port.openDevice("tcp://host:0", PortConfig{}), 0);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.lastOpenFailure().device, "tcp://host:0");
    // This beginning of the message is the same in both builds; what follows it depends on the
    // build.
    EXPECT_NE(diagnostics.str().find("serial: cannot open tcp://host:0: "), std::string::npos)
        << diagnostics.str();
#ifdef BOARDHOST_NETWORK_PORTS
    EXPECT_NE(port.lastOpenFailure().reason.find("port \"0\""), std::string::npos);
#else
    // Without network ports the missing library is the reason given, although the name is
    // malformed as well.
    EXPECT_NE(port.lastOpenFailure().reason.find("this build has no libgensio"), std::string::npos);
#endif
}

} // namespace
