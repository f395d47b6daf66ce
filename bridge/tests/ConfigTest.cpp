// The configuration as tables: a full file with every key, the defaults, and every bad
// configuration with the line and the reason that name its problem.
#include "bridge/Config.h"
#include "files/testing/FileTesting.h"
#include "files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace bridge;

// Each test hands configuration text to parseConfig or a path to loadConfig, then reads the Config
// that comes back or the ConfigError that is thrown. Files that a configuration names, such as a
// password file or a CA file, are really written to the test's folder, because parsing opens or
// checks them. The text is parsed under a plain file name that need not exist; that name only
// reappears in error messages.
class ConfigTest : public TempFolderTest {
protected:
    // A password file of the given mode, its path as the configuration names it.
    std::string passwordFile(mode_t mode, const std::string &text = "s3cret\n")
    {
        // Each call gives the same path, so a test has one password file at a time and has to
        // parse the configuration before it calls this again.
        const std::string file = path("password");
        // The mode is set after the writing: a mode of 0400 would otherwise forbid the write, and
        // chmod sets the exact bits, where a mode given at creation is cut by the umask.
        writeText(file, text);
        ::chmod(file.c_str(), mode);
        return file;
    }
};

// The broker's values differ from the ones FillsTheDefaults expects (qos 1 against 0, discovery
// false against true), so a key that is accepted but dropped shows up here.
TEST_F(ConfigTest, ReadsEveryKey)
{
    // The file has to exist, since a missing ca_file is an error, but its text is no certificate:
    // parsing must accept it and leave the content to the TLS library.
    const std::string ca = path("ca.pem");
    writeText(ca, "not checked here\n");
    const Config config = parseConfig(R"([broker]
url = "mqtts://broker.lab:8884"
client_id = "bench-3"
username = "bench3"
password_file = ")" + passwordFile(0600, "s3cret\r\nsecond line\n")
                                          + R"("
ca_file = ")" + ca + R"("
topic_prefix = "lab/bench3"
discovery = false
discovery_prefix = "ha"
qos = 1

[[board]]
name = "panel1"
kind = "varo"
port = "/dev/serial/by-id/usb-x"
poll_ms = 250
heartbeat_s = 30
timeout_ms = 400

[[board]]
name = "scope-1"
kind = "tarnel"
port = "rfc2217://labpc:4001"
timebase = "1ms"
source = "ext"
channels = 1
every_s = 2.5
)",
                                      "bridge.toml");
    // TLS, host and port all come from the one url key: mqtts gives TLS, and the rest is split at
    // the colon into broker.lab and 8884.
    EXPECT_TRUE(config.broker.tls);
    EXPECT_EQ(config.broker.host, "broker.lab");
    EXPECT_EQ(config.broker.port, 8884);
    EXPECT_EQ(config.broker.clientId, "bench-3");
    EXPECT_EQ(config.broker.username, "bench3");
    // Only the first line of the file is the password, and its line end goes whole: the file holds
    // "s3cret\r\n" and a second line, and neither the carriage return nor that line may remain.
    EXPECT_EQ(config.broker.password, "s3cret");
    EXPECT_EQ(config.broker.caFile, ca);
    EXPECT_EQ(config.broker.topicPrefix, "lab/bench3");
    EXPECT_FALSE(config.broker.discovery);
    EXPECT_EQ(config.broker.discoveryPrefix, "ha");
    EXPECT_EQ(config.broker.qos, 1);
    // An ASSERT, because the lines below index both boards and would read past the end of a
    // shorter list.
    ASSERT_EQ(config.boards.size(), 2u);
    const BoardConfig &panel = config.boards[0];
    EXPECT_EQ(panel.name, "panel1");
    EXPECT_EQ(panel.kind, "varo");
    EXPECT_EQ(panel.port, "/dev/serial/by-id/usb-x");
    EXPECT_EQ(panel.pollMs, 250);
    EXPECT_EQ(panel.heartbeatS, 30);
    EXPECT_EQ(panel.timeoutMs, 400);
    EXPECT_EQ(panel.line, 12);
    const BoardConfig &scope = config.boards[1];
    EXPECT_EQ(scope.kind, "tarnel");
    EXPECT_EQ(scope.everyS, 2.5);
    // The setting is a zero-based index into the kind's own list of timebases, not a time, so it
    // means something only together with the kind.
    EXPECT_EQ(scope.settings.timebase, 5) << "1ms, the sixth of tarnel's";
    EXPECT_EQ(scope.settings.source, board::TriggerSource::Ext);
    // The text sets no edge for this board, so this is the default, as is the heartbeat of 60
    // below.
    EXPECT_EQ(scope.settings.edge, board::Edge::Rising);
    EXPECT_EQ(scope.settings.channels, 1);
    EXPECT_EQ(scope.heartbeatS, 60);
    // A time-out that is not given stays unset instead of becoming a number, so the code that uses
    // it can tell the two apart.
    EXPECT_FALSE(scope.timeoutMs);
}

// The first text has no [broker] table at all, so every broker value checked on it must come from
// the defaults.
TEST_F(ConfigTest, FillsTheDefaults)
{
    const Config config = parseConfig("[[board]]\nname = \"p\"\nkind = \"varo\"\nport = \"COM1\"\n", "b.toml");
    EXPECT_EQ(config.broker.url, "mqtt://127.0.0.1:1883");
    EXPECT_FALSE(config.broker.tls);
    EXPECT_EQ(config.broker.port, 1883);
    // The expected value comes from a second call, so defaultClientId has to give the same id each
    // time within one run.
    EXPECT_EQ(config.broker.clientId, defaultClientId());
    EXPECT_TRUE(config.broker.clientId.starts_with("boardbridge-"));
    EXPECT_FALSE(config.broker.username);
    EXPECT_EQ(config.broker.topicPrefix, "boardhost");
    EXPECT_TRUE(config.broker.discovery);
    EXPECT_EQ(config.broker.discoveryPrefix, "homeassistant");
    EXPECT_EQ(config.broker.qos, 0);
    ASSERT_EQ(config.boards.size(), 1u);
    EXPECT_EQ(config.boards[0].pollMs, 500);
    EXPECT_EQ(config.boards[0].heartbeatS, 60);
    // A file with no board at all is a bridge that serves none yet (the example's form).
    EXPECT_TRUE(parseConfig("[broker]\nurl = \"mqtts://h\"\n", "b.toml").boards.empty());
    // Without a port in the url the scheme chooses it: 8883 for mqtts, 1883 for mqtt.
    EXPECT_EQ(parseConfig("[broker]\nurl = \"mqtts://h\"\n", "b.toml").broker.port, 8883);
    // The brackets keep the colons of an IPv6 address apart from the one before the port. They are
    // not part of the host, and a lone slash at the end is allowed.
    EXPECT_EQ(parseConfig("[broker]\nurl = \"mqtt://[::1]:1999/\"\n", "b.toml").broker.host, "::1");
}

// One text that must be refused, with the line, counted from 1, that the error must name.
struct BadCase {
    std::string text;
    int line;
    std::string reason;   // a part of it
};

const std::string kVaro = "[[board]]\nname = \"p\"\nkind = \"varo\"\nport = \"COM1\"\n";
const std::string kTarnel = "[[board]]\nname = \"s\"\nkind = \"tarnel\"\nport = \"COM1\"\n";

TEST_F(ConfigTest, NamesTheLineAndTheReasonOfEachBadConfiguration)
{
    // Each text should hold the one problem it is there for, or an earlier check may answer
    // instead. Some boards here lack a kind or a port and still expect the complaint about their
    // name: a value is checked before missing keys are looked for, and that order is part of what
    // the table pins down.
    const BadCase cases[] = {
        {"[broker\n", 1, "expected"},
        {"[broker]\nurl = 5\n", 2, "url: expected a string in quotes, not a whole number"},
        {"[broker]\nurl = \"http://h\"\n", 2, "url: 'http://h': the scheme is mqtt:// or mqtts://"},
        {"[broker]\nurl = \"h:1883\"\n", 2, "is not mqtt://HOST[:PORT]"},
        {"[broker]\nurl = \"mqtt://h:0\"\n", 2, "'0' is not a port from 1 to 65535"},
        {"[broker]\nurl = \"mqtt://h:\"\n", 2, "the port after ':' is missing"},
        {"[broker]\nurl = \"mqtt://u@h\"\n", 2, "no user, path or query"},
        {"[broker]\nurl = \"mqtt://\"\n", 2, "the host is missing"},
        {"[broker]\nclient_id = \"\"\n", 2, "client_id:"},
        {"[broker]\nusername = \"\"\n", 2, "username: the name is empty"},
        {"[broker]\n\ntopic_prefix = \"a/+/b\"\n", 3, "topic_prefix: 'a/+/b' holds '+' or '#'"},
        {"[broker]\ntopic_prefix = \"lab/\"\n", 2, "has an empty level"},
        {"[broker]\ntopic_prefix = \"$SYS\"\n", 2, "starts with '$'"},
        {"[broker]\ndiscovery_prefix = \"#\"\n", 2, "discovery_prefix: '#' holds"},
        {"[broker]\ndiscovery = \"yes\"\n", 2, "discovery: expected true or false, not a string"},
        {"[broker]\nqos = 3\n", 2, "qos: 3 is not a quality of service from 0 to 2"},
        {"[broker]\nca_file = \"/etc/hostname\"\n", 2, "ca_file: only an mqtts:// url uses it"},
        {"[broker]\nurl = \"mqtts://h\"\nca_file = \"/nonexistent/ca.pem\"\n", 3,
         "ca_file: '/nonexistent/ca.pem': No such file or directory"},
        {"[broker]\npassword_file = \"/nonexistent/pw\"\n", 2, "password_file: '/nonexistent/pw': No such file"},
        {"[broker]\nport = 1883\n", 2, "unknown key 'port' in [broker] (ca_file, client_id, discovery,"},
        {"[brokers]\n", 1, "unknown key 'brokers' in the file (board, broker)"},
        {"broker = 1\n", 1, "broker: expected a table [broker]"},
        {"[[board]]\nkind = \"varo\"\nport = \"COM1\"\n", 1, "[[board]] has no name"},
        {"[[board]]\nname = \"p\"\nport = \"COM1\"\n", 1, "board p has no kind"},
        {"[[board]]\nname = \"p\"\nkind = \"varo\"\n", 1, "board p has no port"},
        {"[[board]]\nname = \"p\"\nkind = \"scope\"\nport = \"COM1\"\n", 3,
         "kind: 'scope' is not a kind of board (tarnel, borvis, varo)"},
        {"[[board]]\nname = \"a/b\"\n", 2, "name: 'a/b' holds '+', '#' or '/'"},
        {"[[board]]\nname = \"a+\"\n", 2, "holds '+', '#' or '/'"},
        {"[[board]]\nname = \"a#\"\n", 2, "holds '+', '#' or '/'"},
        {"[[board]]\nname = \"a b\"\n", 2, "'a b' is not a name of letters"},
        {"[[board]]\nname = \"\"\n", 2, "name: the name is empty"},
        {"[[board]]\nname = \"bridge\"\n", 2, "'bridge' is the bridge's own topic"},
        {"[[board]]\nname = \"p\"\nport = \"\"\n", 3, "port: the port is empty"},
        {kVaro + "poll_ms = 0\n", 5, "poll_ms: 0 is not a poll period in ms from 10 to 3600000"},
        {kVaro + "poll_ms = 500.0\n", 5, "poll_ms: expected a whole number, not a number with a fraction"},
        {kVaro + "heartbeat_s = 0\n", 5, "heartbeat_s: 0 is not a number of seconds from 1 to 86400"},
        {kVaro + "timeout_ms = -1\n", 5, "timeout_ms: -1 is not a time-out in ms"},
        {kVaro + "every_s = 10\n", 5, "every_s: varo polls every poll_ms; every_s is for scopes"},
        {kVaro + "timebase = \"1ms\"\n", 5, "varo has no option timebase"},
        {kVaro + "pol_ms = 1\n", 5, "unknown key 'pol_ms' in [[board]]"},
        {"[[board]]\nname = \"s\"\nkind = \"tarnel\"\nport = \"COM1\"\npoll_ms = 100\n", 5,
         "poll_ms: tarnel captures every every_s; poll_ms is for I/O boards"},
        {kTarnel + "timebase = \"7us\"\n", 5, "timebase: '7us' is not a timebase of tarnel (25us, 50us,"},
        {kTarnel + "source = \"c\"\n", 5, "source: 'c' is not a, b or ext"},
        {kTarnel + "edge = \"up\"\n", 5, "edge: 'up' is not rising or falling"},
        {kTarnel + "channels = 3\n", 5, "channels: '3' is not 1 or 2"},
        {kTarnel + "level = 5\n", 5, "level: tarnel has no option 'level'"},
        {"[[board]]\nname = \"s\"\nkind = \"borvis\"\nport = \"COM1\"\nlevel = 256\n", 5,
         "level: '256' is not a level from 0 to 255"},
        {"[[board]]\nname = \"s\"\nkind = \"borvis\"\nport = \"COM1\"\nchannels = 1\n", 5,
         "channels: borvis has no option 'channels'"},
        {"[[board]]\nname = \"s\"\nkind = \"tarnel\"\nport = \"COM1\"\nevery_s = -1\n", 5,
         "every_s: -1 is not a number of seconds from 0 to 86400"},
        {"[[board]]\nname = \"s\"\nkind = \"tarnel\"\nport = \"COM1\"\nevery_s = \"10\"\n", 5,
         "every_s: expected a number of seconds, not a string"},
        {kVaro + "\n[[board]]\nname = \"p\"\nkind = \"varo\"\nport = \"COM2\"\n", 6,
         "name 'p' is already the board of line 1"},
        {kVaro + "\n[[board]]\nname = \"q\"\nkind = \"varo\"\nport = \"COM1\"\n", 6,
         "port 'COM1' is already the port of the board of line 1"},
        {"board = [1]\n", 1, "board: expected tables [[board]]"},
    };
    for (const BadCase &bad : cases) {
        // Adds the configuration text to each failure in this round, as the checks alone do not
        // tell which row they belong to.
        SCOPED_TRACE(bad.text);
        try {
            parseConfig(bad.text, "bridge.toml");
            // Reached only when parseConfig returned, that is, when it took a configuration it
            // must refuse.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError &error) {
            EXPECT_EQ(error.file(), "bridge.toml");
            EXPECT_EQ(error.line(), bad.line);
            // The row holds only a part of the reason, so long lists of permitted keys need not be
            // repeated; a mismatch prints the full reason.
            EXPECT_NE(error.reason().find(bad.reason), std::string::npos) << error.reason();
            // Pins the form of the whole message, file:line: reason, as in "bridge.toml:2: qos: 3
            // is not a quality of service from 0 to 2".
            EXPECT_EQ(std::string(error.what()),
                      "bridge.toml:" + std::to_string(bad.line) + ": " + error.reason());
        }
    }
}

TEST_F(ConfigTest, TakesOnlyAPasswordFileItsOwnerAloneMayRead)
{
    const auto withPassword = [](const std::string &file) {
        return "[broker]\nusername = \"u\"\npassword_file = \"" + file + "\"\n";
    };
    // 0400 passes as well as 0600: what counts is that group and others have no access, not one
    // exact mode.
    EXPECT_EQ(parseConfig(withPassword(passwordFile(0400)), "b.toml").broker.password, "s3cret");
    struct Refused {
        mode_t mode;
        std::string text;
        std::string reason;
    };
    // 0640 lets the group read and 0604 everyone else, so each bit is tried alone. The last file
    // has a good mode but an empty first line; the text on its second line must not be taken
    // instead.
    const Refused cases[] = {
        {0640, "s3cret\n", "has mode 0640: others than its owner may read it; make it 0600"},
        {0604, "s3cret\n", "has mode 0604"},
        {0600, "\nlater\n", "holds no password on its first line"},
    };
    for (const Refused &refused : cases) {
        SCOPED_TRACE(refused.reason);
        try {
            parseConfig(withPassword(passwordFile(refused.mode, refused.text)), "b.toml");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError &error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_NE(error.reason().find(refused.reason), std::string::npos) << error.reason();
            // Error messages end up in terminals and logs, so they may name the file and its mode
            // but not its content.
            EXPECT_EQ(error.reason().find("s3cret"), std::string::npos) << "the password is shown";
        }
    }
    try {
        // The file itself is fine here; the error is about the pair of keys, as MQTT 3.1.1 allows
        // no password without a user name.
        parseConfig("[broker]\npassword_file = \"" + passwordFile(0600) + "\"\n", "b.toml");
        ADD_FAILURE() << "a password without a username accepted";
    } catch (const ConfigError &error) {
        EXPECT_EQ(error.reason(), "password_file: a password needs a username beside it");
    }
}

TEST_F(ConfigTest, NamesAFileThatCannotBeRead)
{
    try {
        loadConfig(path("missing.toml"));
        ADD_FAILURE() << "accepted";
    } catch (const ConfigError &error) {
        EXPECT_EQ(error.line(), 0);
        EXPECT_EQ(std::string(error.what()), path("missing.toml") + ": cannot read it: No such file or directory");
    }
}

} // namespace
