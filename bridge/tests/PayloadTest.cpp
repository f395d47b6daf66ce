// The JSON the bridge publishes and the commands it takes, as tables: the state's fields,
// every command form and every refusal with the words that name it, and the discovery
// messages a dashboard builds its entities from.
#include "bridge/Discovery.h"
#include "bridge/Outbox.h"
#include "bridge/Topics.h"
#include "bridge/VaroPayload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace bridge;
using nlohmann::json;

// The state is compared as whole text, so the order of the keys and the form of each number are
// fixed too: zero volts come out as 0.0, while a zero reading comes out as 0.
TEST(PayloadTest, VaroStateHoldsTheReadingsAndTheOutputsSet)
{
    VaroState state;
    state.time = record::Timestamp(std::chrono::milliseconds(1797588000123));
    state.ain = {1023, 0, 35, 512};
    // Each voltage is its count times 0.005, so 1023 gives 5.115 and 35 gives 0.175.
    state.ainVolts = {1023 * 0.005, 0, 35 * 0.005, 512 * 0.005};
    // Bits 0, 2 and 7 are set: 128 + 4 + 1 = 133. The pattern differs when read backwards, so
    // din_bits proves that it lists bit 0 first.
    state.din = 0b10000101;
    // The second analog output holds no value, which must appear as null and not as 0.
    state.outputs = {5, 128, std::nullopt};
    EXPECT_EQ(varoStateJson(state),
              R"({"time":"2026-12-18T10:00:00.123Z","ain":[1023,0,35,512],"ain_v":[5.115,0.0,0.175,2.56],)"
              R"("din":133,"din_bits":[1,0,1,0,0,0,0,1],"dout":5,"aout_a":128,"aout_b":null})");

    VaroState later = state;
    later.time += std::chrono::seconds(1);
    EXPECT_TRUE(later.sameValues(state)) << "the time alone is no change";
    // Going from no value to 0 counts as a change, although neither is a level above zero.
    later.outputs.aoutB = 0;
    EXPECT_FALSE(later.sameValues(state));
}

TEST(PayloadTest, TakesEveryFormOfVaroCommand)
{
    struct Case {
        const char *payload;
        // The digital outputs as they stood before the command, nullopt when no value is known;
        // doutAfter is what the command makes of them.
        std::optional<int> doutBefore;
        std::optional<int> doutAfter;
        std::optional<int> aoutA, aoutB;
    };
    // Single bits work on the value before: dout_3 on 5 gives 5 + 8 = 13, and dout_0 off gives 4.
    // With no value before they start from 0, so dout_7 gives 128. When dout comes along it
    // replaces the old value first: 255 becomes 1, and dout_1 then makes it 3.
    const Case cases[] = {
        {R"({"dout":5})", std::nullopt, 5, {}, {}},
        {R"({"dout":0})", 255, 0, {}, {}},
        {R"({"aout_a":128})", 7, 7, 128, {}},
        {R"({"aout_b":0,"aout_a":255})", std::nullopt, std::nullopt, 255, 0},
        {R"({"dout_3":1})", 5, 13, {}, {}},
        {R"({"dout_0":false})", 5, 4, {}, {}},
        {R"({"dout_7":true})", std::nullopt, 128, {}, {}},
        {R"({"dout":1,"dout_1":1,"aout_a":0})", 255, 3, 0, {}},
        {" {\"dout\" : 5}\n", std::nullopt, 5, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload);
        const auto parsed = parseVaroCommand(c.payload);
        // The refusal's text is read only when the assertion fails, because the streamed message
        // is not evaluated otherwise; on a parsed command that std::get would throw.
        ASSERT_TRUE(std::holds_alternative<VaroCommand>(parsed)) << std::get<std::string>(parsed);
        const VaroCommand &command = std::get<VaroCommand>(parsed);
        // A command without any dout key must hand back the value before unchanged: 7 stays 7, and
        // nullopt stays nullopt rather than turning into 0.
        EXPECT_EQ(command.doutAfter(c.doutBefore), c.doutAfter);
        EXPECT_EQ(command.aoutA, c.aoutA);
        EXPECT_EQ(command.aoutB, c.aoutB);
    }
}

TEST(PayloadTest, RefusesABadCommandWhole)
{
    struct Case {
        const char *payload;
        const char *problem;   // a part of it
    };
    // One bad key refuses everything beside it: aout_a 5 is valid, yet with aout_b 300 the result
    // is only a text, so no part of the command is left to carry out.
    const Case cases[] = {
        {"", "not JSON: "},
        {"{\"dout\":5", "not JSON: parse error"},
        {"dout=5", "not JSON"},
        {"[5]", "expected a JSON object such as {\"dout\":5}, not array"},
        {"5", "not number"},
        {"{}", "the command is empty"},
        {R"({"dout":256})", "dout: 256 is not a whole number from 0 to 255"},
        {R"({"dout":-1})", "dout: -1 is not"},
        {R"({"dout":5.5})", "dout: 5.5 is not"},
        {R"({"dout":"5"})", "dout: \"5\" is not"},
        {R"({"aout_a":5,"aout_b":300})", "aout_b: 300 is not"},
        {R"({"dout_3":2})", "dout_3: 2 is not 0, 1, false or true"},
        {R"({"dout_8":1})", "unknown key \"dout_8\""},
        {R"({"dout":5,"din":1})", "unknown key \"din\" (dout, dout_0 to dout_7, aout_a, aout_b)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload);
        const auto parsed = parseVaroCommand(c.payload);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        // Only a part of the message is looked for, which leaves the JSON library free to word the
        // rest of a parse error.
        EXPECT_NE(std::get<std::string>(parsed).find(c.problem), std::string::npos) << std::get<std::string>(parsed);
    }
    EXPECT_EQ(scopeCommandProblem(R"({"capture":true})"), std::nullopt);
    // Unlike the dout_N keys, which take 1 as well as true, capture takes the literal true alone.
    EXPECT_EQ(scopeCommandProblem(R"({"capture":1})"), "capture: 1 is not true");
    EXPECT_EQ(scopeCommandProblem(R"({"dout":5})"), "unknown key \"dout\" (capture)");
}

TEST(PayloadTest, ErrorNamesTheProblemAndShowsTheCommandSafely)
{
    // The escape character and the byte 0xff must come back as the visible text \x1b and \xff. A
    // raw 0xff is not valid UTF-8 and could not stand in a JSON string.
    const json error = json::parse(commandErrorJson(record::Timestamp{}, "dout: 256 is not a whole number",
                                                    "{\"dout\":256}\x1b[2J\xff"));
    EXPECT_EQ(error["time"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(error["error"], "dout: 256 is not a whole number");
    EXPECT_EQ(error["command"], "{\"dout\":256}\\x1b[2J\\xff");
}

TEST(PayloadTest, TopicsOfTheBridgeAndItsBoards)
{
    // The base topic has a level of its own here, so finding the board cannot rest on counting
    // levels from the start of the topic.
    const Topics topics("lab/bench3");
    EXPECT_EQ(topics.bridgeState(), "lab/bench3/bridge/state");
    EXPECT_EQ(topics.state("panel1"), "lab/bench3/panel1");
    EXPECT_EQ(topics.availability("panel1"), "lab/bench3/panel1/availability");
    EXPECT_EQ(topics.error("panel1"), "lab/bench3/panel1/error");
    EXPECT_EQ(topics.record("scope1"), "lab/bench3/scope1/record");
    EXPECT_EQ(topics.setFilter(), "lab/bench3/+/set");
    EXPECT_EQ(topics.boardOfSet("lab/bench3/panel1/set"), "panel1");
    // Near misses, in turn: no board level, an empty one, two levels in its place, a base that
    // merely starts with the same letters, another last level, and a last level that only begins
    // with "set".
    for (const char *other : {"lab/bench3/set", "lab/bench3//set", "lab/bench3/a/b/set", "lab/bench30/p/set",
                              "lab/bench3/panel1/error", "lab/bench3/panel1/setx"})
        EXPECT_EQ(topics.boardOfSet(other), std::nullopt) << other;
}

TEST(OutboxTest, KeepsTheLatestOfEachTopicAndSendsTheRetainedAgain)
{
    Outbox outbox;
    // The last field marks a message as retained; the record is the one posted without it, and so
    // must not come back after resendRetained().
    outbox.post({"p/a", "1", 0, true});
    outbox.post({"p/b/record", "r1", 0, false});
    outbox.post({"p/a", "2", 0, true});
    outbox.post({"p/c", "x", 1, true});
    EXPECT_EQ(outbox.waiting(), 3u) << "an older message of a topic is replaced";
    // The second p/a takes the place of the first, so it still leaves ahead of p/b/record, which
    // was posted before it.
    EXPECT_EQ(outbox.take(2), (std::vector<Message>{{"p/a", "2", 0, true}, {"p/b/record", "r1", 0, false}}))
        << "in the order their topics first came, each with its latest payload";
    EXPECT_EQ(outbox.take(5), (std::vector<Message>{{"p/c", "x", 1, true}}));
    EXPECT_TRUE(outbox.take(5).empty());

    outbox.post({"p/c", "", 1, true});   // cleared on the broker: nothing to send again
    // Takes the clearing message itself out, so that whatever waits afterwards was put there by
    // resendRetained().
    outbox.take(5);
    outbox.resendRetained();
    EXPECT_EQ(outbox.take(5), (std::vector<Message>{{"p/a", "2", 0, true}}))
        << "the retained ones after a new connection, no record, nothing cleared";

    // However long the broker is away, one message per topic waits.
    for (int poll = 0; poll < 10000; ++poll)
        outbox.post({"p/a", std::to_string(poll), 0, true});
    // p/a is already waiting with its newest payload, so sending the retained again must not add a
    // second copy.
    outbox.resendRetained();
    EXPECT_EQ(outbox.waiting(), 1u);
}

BoardConfig boardNamed(const std::string &name, const std::string &kind)
{
    BoardConfig board;
    board.name = name;
    board.kind = kind;
    board.port = "COM1";
    return board;
}

TEST(DiscoveryTest, DescribesEachInputAndOutputOfTheVaroBoard)
{
    BrokerConfig broker;
    // The space and the slash both have to become underscores; a slash left in would split the id
    // into two topic levels and no longer match the discovery filter.
    broker.clientId = "bench 3/x";
    const Topics topics("boardhost");
    const std::vector<DiscoveryMessage> messages = discoveryMessages(boardNamed("panel1", "varo"), broker, topics);
    // Keyed by topic, so two entities sharing a topic would fall together and show up as a count
    // below 22.
    std::map<std::string, json> byTopic;
    for (const DiscoveryMessage &message : messages)
        byTopic[message.topic] = json::parse(message.payload);
    EXPECT_EQ(byTopic.size(), 4u + 8u + 8u + 2u);
    for (const auto &[topic, config] : byTopic) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(topic.starts_with("homeassistant/")) << "under the discovery prefix";
        EXPECT_NE(topic.find("/bench_3_x/panel1_"), std::string::npos) << "the client id, one topic level";
        EXPECT_EQ(config["state_topic"], "boardhost/panel1");
        EXPECT_EQ(config["availability"],
                  json::parse(R"([{"topic":"boardhost/bridge/state"},{"topic":"boardhost/panel1/availability"}])"));
        // With "all", Home Assistant shows the entity as available only while both topics say so:
        // the bridge's own state and that of the board.
        EXPECT_EQ(config["availability_mode"], "all");
        EXPECT_EQ(config["device"]["identifiers"], json::array({"bench_3_x_panel1"}));
        EXPECT_EQ(config["device"]["name"], "panel1");
    }
    // The letters stand for places in the array: ain_c is the third input, hence index 2 in the
    // template.
    const json &ain = byTopic.at("homeassistant/sensor/bench_3_x/panel1_ain_c/config");
    EXPECT_EQ(ain["name"], "AinC");
    EXPECT_EQ(ain["unique_id"], "bench_3_x_panel1_ain_c");
    EXPECT_EQ(ain["value_template"], "{{ value_json.ain_v[2] }}");
    EXPECT_EQ(ain["unit_of_measurement"], "V");
    EXPECT_EQ(byTopic.at("homeassistant/binary_sensor/bench_3_x/panel1_din_7/config")["value_template"],
              "{{ 'ON' if value_json.din_bits[7] else 'OFF' }}");
    const json &dout = byTopic.at("homeassistant/switch/bench_3_x/panel1_dout_2/config");
    EXPECT_EQ(dout["command_topic"], "boardhost/panel1/set");
    // What the switch sends is a command the bridge takes.
    for (const char *payload : {"payload_on", "payload_off"}) {
        const auto command = parseVaroCommand(dout[payload].get<std::string>());
        ASSERT_TRUE(std::holds_alternative<VaroCommand>(command)) << dout[payload];
        // Starting from 1, switching output 2 on adds 4 and gives 5; switching it off leaves 1.
        // Output 0 is untouched both times.
        EXPECT_EQ(std::get<VaroCommand>(command).doutAfter(1), std::string(payload) == "payload_on" ? 5 : 1);
    }
    const json &aout = byTopic.at("homeassistant/number/bench_3_x/panel1_aout_b/config");
    // The int filter turns the dashboard's number into a whole one, under the key that the command
    // parser knows.
    EXPECT_EQ(aout["command_template"], "{\"aout_b\": {{ value | int }}}");
    EXPECT_EQ(aout["max"], 255);
    // The wildcards stand for the kind of entity and for its name, while the client id is fixed,
    // so the filter matches this bridge's configurations and not those of another id.
    EXPECT_EQ(discoveryFilter(broker), "homeassistant/+/bench_3_x/+/config");
}

TEST(DiscoveryTest, DescribesTheScopesMainMeasurementsOfEachChannel)
{
    const BrokerConfig broker;
    const Topics topics("boardhost");
    BoardConfig tarnel = boardNamed("scope1", "tarnel");
    tarnel.settings.channels = 2;
    // Four measurements for each channel: two channels give 8, one gives 4.
    EXPECT_EQ(discoveryMessages(tarnel, broker, topics).size(), 8u);
    tarnel.settings.channels = 1;
    const std::vector<DiscoveryMessage> one = discoveryMessages(tarnel, broker, topics);
    ASSERT_EQ(one.size(), 4u) << "channel A only";
    // Relies on the frequency being the last message of a channel; a new measurement added after
    // it would have to change this line.
    const json frequency = json::parse(one.back().payload);
    EXPECT_EQ(frequency["value_template"], "{{ value_json.a_frequency_hz }}");
    EXPECT_EQ(frequency["unit_of_measurement"], "Hz");
    EXPECT_EQ(frequency["device"]["model"], "Tarnel scope board");
    EXPECT_EQ(discoveryMessages(boardNamed("scope2", "borvis"), broker, topics).size(), 8u);
}

} // namespace
