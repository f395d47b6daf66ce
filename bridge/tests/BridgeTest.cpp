// boardbridge as a child process against a real mosquitto (password file, ACL; TLS with a
// CA made here) and simulated boards on pseudo-terminals: what arrives on the broker, what
// reaches the board, and how it goes through the broker's and the board's faults, its
// configurations and its end.
#include "bridge/tests/MqttBroker.h"
#include "files/testing/FileTesting.h"
#include "files/testing/TempFolder.h"
#include "simulator/testing/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <memory>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Long enough for anything the tests wait for on a loaded machine under the sanitizers;
// the back-off's bound where a test waits for a reconnection.
constexpr std::chrono::milliseconds kDeadline = 20s;

// A simulated board whose inputs the test holds, at a fixed path so that it can be
// started again where the bridge looks for it.
class SimulatedBoard {
public:
    SimulatedBoard(const std::string &model, const std::string &link) : m_model(model), m_link(link) { start(); }

    void start()
    {
        // kill() has to come before a restart: the assignment creates the new process before it
        // drops the old one, and the two would share the link.
        m_process = std::make_unique<ChildProcess>(
            BOARDSIM_PATH, std::vector<std::string>{m_model, "--fast", "--control", "--link", m_link},
            ChildProcess::Input::Pipe);
        // Waits for the simulator's first line, which also takes it out of the way: the lines
        // nextReport() reads afterwards are the board's outputs.
        if (!m_process->readLine())
            throw std::runtime_error("boardsim did not start: " + m_process->errorOutput());
    }
    // Only the process goes; the model and link stay for start().
    void kill() { m_process.reset(); }
    void control(const std::string &lines) { m_process->writeInput(lines); }
    // The next output the board reports ("Dout 00000101"), or nullopt.
    std::optional<std::string> nextReport(std::chrono::milliseconds deadline = kDeadline)
    {
        return m_process->readLine(deadline);
    }

private:
    std::string m_model;
    std::string m_link;
    std::unique_ptr<ChildProcess> m_process;
};

class BridgeTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A test may write to a process that has ended; that write should fail, not end the test
        // program.
        std::signal(SIGPIPE, SIG_IGN);
        // Each test has a broker of its own, so no retained message comes from another test. It
        // needs the folder, hence after the base's SetUp.
        m_broker = std::make_unique<MqttBroker>(m_dir);
    }

    // Every call writes the same file again and sets its mode back to 0600, because the bridge
    // refuses one that others may read.
    std::string passwordFile(const std::string &password = kBridgePassword)
    {
        const std::string file = path("bridge.password");
        writeText(file, password + "\n");
        ::chmod(file.c_str(), 0600);
        return file;
    }

    // The [broker] table for the test's broker, as the bridge's user.
    std::string brokerTable(const std::string &password = kBridgePassword)
    {
        // Exactly five lines, with password_file on the fifth; the tests of configuration errors
        // count on that. The client_id is fixed because it is part of the discovery topics.
        return "[broker]\nurl = \"" + m_broker->url() + "\"\nclient_id = \"bench-3\"\nusername = \"" + kBridgeUser
               + "\"\npassword_file = \"" + passwordFile(password) + "\"\n";
    }

    std::string varoBoard(const std::string &name = "panel1", int pollMs = 100)
    {
        return "\n[[board]]\nname = \"" + name + "\"\nkind = \"varo\"\nport = \"" + path(name) + "\"\npoll_ms = "
               + std::to_string(pollMs) + "\n";
    }

    std::unique_ptr<ChildProcess> startBridge(const std::string &config)
    {
        const std::string file = path("bridge.toml");
        writeText(file, config);
        return std::make_unique<ChildProcess>(BOARDBRIDGE_PATH, std::vector<std::string>{"--config", file});
    }

    // The board's latest state that satisfies `match`, parsed.
    std::optional<json> waitForState(MqttWatcher &watcher, const std::string &topic,
                                     const std::function<bool(const json &)> &match, std::size_t skip = 0)
    {
        // The topic is compared before the payload is parsed, since other topics carry plain words
        // such as "online", which are not JSON and would throw. `skip` passes over that many of
        // the messages received first.
        const auto received = watcher.waitFor(
            [&](const Received &r) { return r.topic == topic && match(json::parse(r.payload)); }, kDeadline, skip);
        if (!received)
            return std::nullopt;
        return json::parse(received->payload);
    }

    std::unique_ptr<MqttBroker> m_broker;
};

// Held inputs, so that the state's values are exactly the board's.
const char *const kHeldInputs = "din 165\nain a 1023\nain b 0\nain c 35\nain d 512\n";

TEST_F(BridgeTest, PublishesTheBoardsStateAndAvailability)
{
    SimulatedBoard board("varo", path("panel1"));
    board.control(kHeldInputs);
    MqttWatcher watcher(*m_broker);
    // Started after the watcher has subscribed, so the watcher sees the first messages as they are
    // published.
    const auto bridge = startBridge(brokerTable() + varoBoard());

    EXPECT_TRUE(watcher.waitFor("boardhost/bridge/state", "online", kDeadline)) << bridge->errorOutput();
    EXPECT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline));
    const auto state = waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 165; });
    ASSERT_TRUE(state) << bridge->errorOutput();
    EXPECT_EQ((*state)["ain"], json::parse("[1023,0,35,512]"));
    // Each count is 5 mV: 1023 gives 5.115 V, 35 gives 0.175 V and 512 gives 2.56 V.
    EXPECT_EQ((*state)["ain_v"], json::parse("[5.115,0,0.175,2.56]"));
    // 165 is 128 + 32 + 4 + 1, so bits 0, 2, 5 and 7 are set.
    EXPECT_EQ((*state)["din_bits"], json::parse("[1,0,1,0,0,1,0,1]"));
    // No command has set an output yet, so the state has null for it and not 0.
    EXPECT_EQ((*state)["dout"], nullptr) << "no output is made up";
    EXPECT_EQ((*state)["aout_a"], nullptr);
    EXPECT_TRUE((*state)["time"].get<std::string>().ends_with("Z"));

    // Retained: a dashboard that starts later sees the state at once.
    MqttWatcher late(*m_broker, "boardhost/panel1");
    // The broker marks a message as retained only when it delivers it from its store to a new
    // subscription, so this flag tells a stored state from one just published.
    const auto retained = late.waitFor([](const Received &r) { return r.retained; }, kDeadline);
    ASSERT_TRUE(retained);
    EXPECT_EQ(json::parse(retained->payload)["din"], 165);

    // A change shows in the next poll's state; an unchanged board publishes no state
    // between its heartbeats.
    const std::size_t before = watcher.count();
    // The messages counted before this line are skipped below, so that only a state published
    // after the change can match.
    board.control("din 7\n");
    EXPECT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 7; }, before));
    // The first second lets the change settle; in the next one, about ten polls long, nothing at
    // all may arrive on any topic. This counts on the default heartbeat not falling into that
    // second.
    std::this_thread::sleep_for(1s);
    const std::size_t settled = watcher.count();
    std::this_thread::sleep_for(1s);
    std::size_t states = 0;
    for (const Received &r : watcher.received())
        states += r.topic == "boardhost/panel1";
    EXPECT_EQ(watcher.count(), settled) << "held inputs publish nothing new (" << states << " states)";
    EXPECT_EQ(bridge->errorOutput().find("s3cret"), std::string::npos);
}

// Held inputs change nothing, so only the heartbeat publishes: once a second here, not
// at each of the ten polls a second.
TEST_F(BridgeTest, RepeatsAnUnchangedStateAtItsHeartbeat)
{
    SimulatedBoard board("varo", path("panel1"));
    board.control(kHeldInputs);
    MqttWatcher watcher(*m_broker, "boardhost/panel1");
    const auto bridge = startBridge(brokerTable() + varoBoard() + "heartbeat_s = 1\n");
    ASSERT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 165; }))
        << bridge->errorOutput();
    // Counting starts once the first state has come, so the start-up is not part of the figure.
    const std::size_t before = watcher.count();
    // A one-second heartbeat fits three times into 3.5 s; the limits of 2 and 4 allow for a loaded
    // machine. A state at every poll would make about 35.
    std::this_thread::sleep_for(3500ms);
    std::vector<std::string> times;
    const std::vector<Received> received = watcher.received();
    for (std::size_t i = before; i < received.size(); ++i)
        if (received[i].topic == "boardhost/panel1")
            times.push_back(json::parse(received[i].payload)["time"]);
    EXPECT_GE(times.size(), 2u);
    EXPECT_LE(times.size(), 4u) << "states at every poll";
}

TEST_F(BridgeTest, CommandsReachTheBoardAndShowInTheState)
{
    SimulatedBoard board("varo", path("panel1"));
    board.control(kHeldInputs);
    MqttWatcher watcher(*m_broker);
    const auto bridge = startBridge(brokerTable() + varoBoard());
    // Online means the bridge has reached both the broker and the board, so a command sent now
    // finds a worker with its port open.
    ASSERT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline)) << bridge->errorOutput();

    watcher.publish("boardhost/panel1/set", R"({"dout":5,"aout_a":128})");
    // The analog output at once, the digital ones with the next poll.
    EXPECT_EQ(board.nextReport(), "AoutA 128 = 2.56 V");
    // 5 is 4 + 1, so bits 0 and 2, printed with bit 7 first.
    EXPECT_EQ(board.nextReport(), "Dout 00000101");
    EXPECT_TRUE(waitForState(watcher, "boardhost/panel1",
                             [](const json &s) { return s["dout"] == 5 && s["aout_a"] == 128; }))
        << bridge->errorOutput();

    // The outputs stand at 00000101. Clearing bit 0 leaves 4 and setting bit 7 adds 128, which
    // makes 132 or 10000100; bit 2 has to survive although the command does not name it. The two
    // keys also try both ways to write a bit, true and 0.
    watcher.publish("boardhost/panel1/set", R"({"dout_7":true,"dout_0":0})");
    EXPECT_EQ(board.nextReport(), "Dout 10000100") << "bits over the outputs as they stand";
    watcher.publish("boardhost/panel1/set", R"({"aout_b":255})");
    // An analog step is 20 mV: 255 gives 5.10 V, as 128 gave 2.56 V above.
    EXPECT_EQ(board.nextReport(), "AoutB 255 = 5.10 V");
}

TEST_F(BridgeTest, RefusesABadCommandWholeAndSaysWhy)
{
    SimulatedBoard board("varo", path("panel1"));
    MqttWatcher watcher(*m_broker);
    // A command left retained on the broker would be carried out again at every
    // connection: it is refused when the subscription brings it.
    watcher.publish("boardhost/panel1/set", R"({"dout":5})", true);
    const auto bridge = startBridge(brokerTable() + varoBoard());
    ASSERT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline)) << bridge->errorOutput();
    EXPECT_TRUE(watcher.waitFor(
        [](const Received &r) {
            return r.topic == "boardhost/panel1/error" && r.payload.find("retained command") != std::string::npos;
        },
        kDeadline));
    // An empty retained message makes the broker forget the one it stored for the topic.
    watcher.publish("boardhost/panel1/set", "", true);

    struct Bad {
        const char *payload;
        const char *problem;
    };
    // Each has a part that alone would be taken.
    const Bad cases[] = {
        {R"({"dout":5,"aout_a":128)", "not JSON"},
        {R"({"dout":5,"din":1})", "unknown key \"din\""},
        {R"({"aout_a":128,"aout_b":256})", "aout_b: 256 is not a whole number from 0 to 255"},
        {R"({"dout":5,"dout_3":"on"})", "dout_3: \"on\" is not 0, 1, false or true"},
    };
    for (const Bad &bad : cases) {
        SCOPED_TRACE(bad.payload);
        // Taken before the command is sent, so that the error of the case before cannot pass for
        // this one's.
        const std::size_t before = watcher.count();
        watcher.publish("boardhost/panel1/set", bad.payload);
        const auto error = watcher.waitFor(
            [](const Received &r) { return r.topic == "boardhost/panel1/error"; }, kDeadline, before);
        ASSERT_TRUE(error);
        const json message = json::parse(error->payload);
        EXPECT_NE(message["error"].get<std::string>().find(bad.problem), std::string::npos) << message;
        // The command comes back as the exact text that was sent, which also holds for the case
        // that is not JSON.
        EXPECT_EQ(message["command"], bad.payload);
    }
    // The first output the board sees is the good command's: nothing of the bad ones came.
    watcher.publish("boardhost/panel1/set", R"({"aout_b":7})");
    // Reports are read in the order the board made them, so an output written by a refused command
    // would come first here and fail the comparison.
    EXPECT_EQ(board.nextReport(), "AoutB 7 = 0.14 V");
    EXPECT_NE(bridge->errorOutput().find("panel1: command refused: unknown key \"din\""), std::string::npos);
}

TEST_F(BridgeTest, ComesBackAfterTheBrokerAndTheBoardWentAway)
{
    SimulatedBoard board("varo", path("panel1"));
    board.control(kHeldInputs);
    // The same bridge process goes through both faults and is never restarted.
    const auto bridge = startBridge(brokerTable() + varoBoard());
    {
        // In a block of its own, so that this watcher is gone before the broker it is connected to
        // is killed.
        MqttWatcher watcher(*m_broker);
        ASSERT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 165; }))
            << bridge->errorOutput();
    }

    // A broker without its store comes back empty: the bridge says everything again.
    m_broker->kill();
    // Long enough for the bridge to notice the loss and fail at least one try before the broker is
    // back.
    std::this_thread::sleep_for(1500ms);
    m_broker->start();
    const auto restarted = std::chrono::steady_clock::now();
    {
        // A new watcher, as it has to connect to the restarted broker.
        MqttWatcher watcher(*m_broker);
        EXPECT_TRUE(watcher.waitFor("boardhost/bridge/state", "online", kDeadline)) << bridge->errorOutput();
        EXPECT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline));
        EXPECT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 165; }));
        // Down 1.5 s: the tries after 1 s and 2 s failed or made it, the one after 4 s did.
        EXPECT_LT(std::chrono::steady_clock::now() - restarted, 8s);
        // Shows that the bridge went through a lost connection and did not merely stay up.
        EXPECT_NE(bridge->errorOutput().find("connection lost"), std::string::npos) << bridge->errorOutput();
    }

    // The board unplugged: offline, and online again once it is back at its path.
    MqttWatcher watcher(*m_broker);
    board.kill();
    EXPECT_TRUE(watcher.waitFor("boardhost/panel1/availability", "offline", kDeadline)) << bridge->errorOutput();
    // Taken once offline has arrived: the watcher also holds the earlier online, which would
    // otherwise satisfy the next wait.
    const std::size_t before = watcher.count();
    board.start();
    // The new simulator process knows nothing of the inputs held before, and 66 differs from the
    // earlier 165, so the state can only come from the board after its return.
    board.control("din 66\n");
    EXPECT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline, before))
        << bridge->errorOutput();
    EXPECT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 66; }, before));
}

TEST_F(BridgeTest, PublishesDiscoveryAndClearsThatOfBoardsTakenOut)
{
    SimulatedBoard panel("varo", path("panel1"));
    SimulatedBoard scope("tarnel", path("scope1"));
    const std::string scopeBoard = "\n[[board]]\nname = \"scope1\"\nkind = \"tarnel\"\nport = \"" + path("scope1")
                                   + "\"\ntimebase = \"1ms\"\nevery_s = 0\n";
    const auto retainedDiscovery = [&] {
        // The broker hands out what it retains when a client subscribes, so each call makes a new
        // watcher and sees what a consumer starting now would see. sync() comes before the list is
        // read.
        MqttWatcher watcher(*m_broker, "homeassistant/#", 0);
        watcher.sync();
        std::map<std::string, json> found;
        // A topic that was cleared is no longer stored, so it does not turn up here.
        for (const Received &r : watcher.received())
            if (r.retained)
                found[r.topic] = json::parse(r.payload);
        return found;
    };
    {
        MqttWatcher watcher(*m_broker);
        auto bridge = startBridge(brokerTable() + varoBoard() + scopeBoard);
        // The scope's last sensor is the last message published.
        ASSERT_TRUE(watcher.waitFor(
            [](const Received &r) { return r.topic == "homeassistant/sensor/bench-3/scope1_b_frequency_hz/config"; },
            kDeadline))
            << bridge->errorOutput();
        // The bridge is ended before the topics are listed, which also shows that discovery
        // outlasts the process that published it.
        bridge->signal(SIGTERM);
        EXPECT_EQ(bridge->exitCode(), 0);
    }
    const auto both = retainedDiscovery();
    // 22 messages for the varo board and 8 for the scope; the same two numbers come back below as
    // what stays and what is cleared.
    EXPECT_EQ(both.size(), 22u + 8u);
    const json &dout = both.at("homeassistant/switch/bench-3/panel1_dout_0/config");
    // The switch sends its commands to the topic that takes a board's JSON commands, while the
    // sensor below reads from the board's state topic.
    EXPECT_EQ(dout["command_topic"], "boardhost/panel1/set");
    EXPECT_EQ(dout["device"]["name"], "panel1");
    EXPECT_EQ(both.at("homeassistant/sensor/bench-3/scope1_a_mean/config")["state_topic"], "boardhost/scope1");

    {
        MqttWatcher watcher(*m_broker);
        // The same client_id without the scope's table: the new process has to find the old topics
        // on the broker, as it has no memory of the earlier one.
        auto bridge = startBridge(brokerTable() + varoBoard());
        // The empty payload is the deletion itself: it reaches those already subscribed and
        // removes the stored message.
        EXPECT_TRUE(watcher.waitFor("homeassistant/sensor/bench-3/scope1_a_mean/config", "", kDeadline))
            << bridge->errorOutput();
        // Waits until the panel's own discovery is out again before the log and the stored topics
        // are looked at.
        EXPECT_TRUE(watcher.waitFor(
            [](const Received &r) { return r.topic == "homeassistant/number/bench-3/panel1_aout_b/config"; },
            kDeadline));
        EXPECT_NE(bridge->errorOutput().find("discovery: cleared 8 message(s)"), std::string::npos)
            << bridge->errorOutput();
    }
    const auto one = retainedDiscovery();
    EXPECT_EQ(one.size(), 22u);
    // The count alone could hide a leftover of the scope in place of a topic of the panel.
    for (const auto &[topic, config] : one)
        EXPECT_NE(topic.find("/panel1_"), std::string::npos) << topic;
}

TEST_F(BridgeTest, TakesACaptureOnCommand)
{
    SimulatedBoard scope("tarnel", path("scope1"));
    MqttWatcher watcher(*m_broker);
    const auto bridge = startBridge(brokerTable() + "\n[[board]]\nname = \"scope1\"\nkind = \"tarnel\"\nport = \""
                                    + path("scope1") + "\"\ntimebase = \"1ms\"\nchannels = 1\nevery_s = 0\n");
    ASSERT_TRUE(watcher.waitFor("boardhost/bridge/state", "online", kDeadline)) << bridge->errorOutput();
    // Time for a capture that should not happen; at --fast one would have arrived by then.
    std::this_thread::sleep_for(500ms);
    // With no time to wait, only messages already received are looked at.
    EXPECT_FALSE(watcher.waitFor([](const Received &r) { return r.topic == "boardhost/scope1/record"; }, 0ms))
        << "every_s = 0: no capture before a command";

    watcher.publish("boardhost/scope1/set", R"({"capture":true})");
    const auto record = watcher.waitFor([](const Received &r) { return r.topic == "boardhost/scope1/record"; }, kDeadline);
    ASSERT_TRUE(record) << bridge->errorOutput();
    // A record is one event, so someone subscribing later does not get an old capture, unlike the
    // board's state.
    EXPECT_FALSE(record->retained);
    EXPECT_TRUE(record->payload.starts_with("# boardhost record\n# board: tarnel\n")) << record->payload.substr(0, 80);
    EXPECT_NE(record->payload.find("# timebase: 1ms/T.\n"), std::string::npos);
    // The header names A alone because the board is set to channels = 1; the state has no b_ keys
    // for the same reason.
    EXPECT_NE(record->payload.find("\nindex,time_s,A\n"), std::string::npos) << "one channel";
    // Any state will do, since no capture was taken before this command.
    const auto state = waitForState(watcher, "boardhost/scope1", [](const json &) { return true; });
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["board"], "tarnel");
    EXPECT_EQ((*state)["channels"], 1);
    // Received and expected length are equal, so the capture was read whole.
    EXPECT_EQ((*state)["reply"], "2051 of 2051 bytes");
    EXPECT_TRUE((*state)["a_frequency_hz"].is_number()) << *state;
    EXPECT_FALSE(state->contains("b_min"));
    EXPECT_TRUE(watcher.waitFor("boardhost/scope1/availability", "online", kDeadline));
}

// SIGTERM and SIGINT end the bridge after it said offline for itself and its boards; a
// bridge killed outright leaves that to its last will, which the broker publishes.
TEST_F(BridgeTest, SaysOfflineWhenItEnds)
{
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(sig);
        // Board, watcher and bridge are made anew for each signal, while the broker and what it
        // retains stay the same.
        SimulatedBoard board("varo", path("panel1"));
        MqttWatcher watcher(*m_broker);
        const auto bridge = startBridge(brokerTable() + varoBoard());
        ASSERT_TRUE(watcher.waitFor("boardhost/panel1/availability", "online", kDeadline)) << bridge->errorOutput();
        // From the second round on, the watcher has already been handed the retained offline of
        // the round before; skipping what came so far leaves only what this signal causes.
        const std::size_t before = watcher.count();
        bridge->signal(sig);
        EXPECT_TRUE(watcher.waitFor("boardhost/bridge/state", "offline", kDeadline, before));
        if (sig == SIGKILL) {
            // A killed process has no exit code, so the raw wait status is examined. The board's
            // availability is not looked at in this case, because a last will is a single message
            // and here it is the bridge's state.
            const auto status = bridge->waitExit();
            EXPECT_TRUE(status && WIFSIGNALED(*status));
            continue;
        }
        EXPECT_EQ(bridge->exitCode(), 0) << bridge->errorOutput();
        EXPECT_TRUE(watcher.waitFor("boardhost/panel1/availability", "offline", kDeadline, before));
    }
}

TEST_F(BridgeTest, RefusesBadConfigurationsWithFileLineAndReason)
{
    struct Bad {
        std::string text;
        std::string message;   // after "boardbridge: FILE:"
    };
    const Bad cases[] = {
        {"[broker\n", "1: "},
        {brokerTable() + "\n[[board]]\nname = \"a/b\"\n", "8: name: 'a/b' holds '+', '#' or '/'"},
        {brokerTable() + varoBoard() + "pol_ms = 5\n", "12: unknown key 'pol_ms' in [[board]]"},
        {brokerTable() + "\n[[board]]\nname = \"s\"\nkind = \"tarnel\"\nport = \"COM1\"\ntimebase = \"7us\"\n",
         "11: timebase: '7us' is not a timebase of tarnel"},
    };
    for (const Bad &bad : cases) {
        SCOPED_TRACE(bad.text);
        // A check and a real start have to refuse the file with the same status and message.
        for (const bool check : {true, false}) {
            const std::string file = path("bad.toml");
            writeText(file, bad.text);
            std::vector<std::string> args{"--config", file};
            if (check)
                args.push_back("--check");
            ChildProcess bridge(BOARDBRIDGE_PATH, args);
            EXPECT_EQ(bridge.exitCode(), 2);
            // The message has to be the very start of the output, so nothing was logged before the
            // file was refused.
            EXPECT_TRUE(bridge.errorOutput().starts_with("boardbridge: " + file + ":" + bad.message))
                << bridge.errorOutput();
        }
    }
    // A password file that others may read is refused before anything is connected.
    const std::string table = brokerTable();
    ::chmod(path("bridge.password").c_str(), 0644);
    // The table was built before the chmod: another call of brokerTable() here would write the
    // password file again with mode 0600 and undo the 0644.
    const auto bridge = startBridge(table);
    EXPECT_EQ(bridge->exitCode(), 2);
    // The problem is reported at the line of the configuration that names the file, the fifth, and
    // not at a line of the password file.
    EXPECT_NE(bridge->errorOutput().find("bridge.toml:5: password_file: "), std::string::npos) << bridge->errorOutput();
    EXPECT_NE(bridge->errorOutput().find("has mode 0644"), std::string::npos);

    // An error on the command line shares status 2 with a bad configuration.
    ChildProcess usage(BOARDBRIDGE_PATH, {"--config"});
    EXPECT_EQ(usage.exitCode(), 2);
    EXPECT_NE(usage.errorOutput().find("--config needs a value"), std::string::npos) << usage.errorOutput();
}

TEST_F(BridgeTest, EndsWithStatus3WhenTheBrokerRefusesTheCredentials)
{
    // No simulator is started: the refusal alone has to end the bridge, whether or not its board's
    // port opens.
    const auto bridge = startBridge(brokerTable("wrong-password") + varoBoard());
    // No signal is sent, so the bridge has to end by itself for an exit code to come.
    EXPECT_EQ(bridge->exitCode(), 3) << bridge->errorOutput();
    EXPECT_NE(bridge->errorOutput().find("refused the credentials"), std::string::npos) << bridge->errorOutput();
    EXPECT_EQ(bridge->errorOutput().find("wrong-password"), std::string::npos) << "the password is never logged";
}

TEST_F(BridgeTest, ConnectsOverTlsVerifyingTheServer)
{
    std::filesystem::create_directory(m_dir / "tls");
    // A second broker in a folder of its own, so that its files do not overwrite those of the
    // fixture's.
    MqttBroker tls(m_dir / "tls", MqttBroker::Tls::On);
    SimulatedBoard board("varo", path("panel1"));
    board.control(kHeldInputs);
    MqttWatcher watcher(tls);
    const std::string broker = "[broker]\nurl = \"" + tls.url() + "\"\nusername = \"" + kBridgeUser
                               + "\"\npassword_file = \"" + passwordFile() + "\"\n";
    {
        // The system's certificates know nothing of the test's CA: no connection.
        const auto bridge = startBridge(broker + varoBoard());
        EXPECT_NE(bridge->waitForError("certificate verify failed").find("certificate verify failed"),
                  std::string::npos)
            << bridge->errorOutput();
        // The failed verification may be tried again, but nothing may be published over such a
        // connection; the watcher, which is connected, would see it.
        EXPECT_FALSE(watcher.waitFor("boardhost/bridge/state", "online", 1s));
    }
    // ca_file is put between the two tables on purpose: after [[board]] it would be a key of the
    // board.
    const auto bridge = startBridge(broker + "ca_file = \"" + tls.caFile().string() + "\"\n" + varoBoard());
    EXPECT_TRUE(waitForState(watcher, "boardhost/panel1", [](const json &s) { return s["din"] == 165; }))
        << bridge->errorOutput();
}

} // namespace
