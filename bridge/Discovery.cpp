/*
 * Turns a board's configuration into the retained JSON messages from which Home Assistant creates
 * its entities. discoveryMessages() fills one Entities collector per call: addVaro() or
 * addScope(), picked by the registry, supplies the keys particular to an entity, and
 * Entities::add() supplies the shared ones and the topic. The finished list is moved out at the
 * end. The templates read fields of the board's state JSON, so their names and indexes must stay
 * in step with the code that writes that state. nodeId() feeds both the topics and
 * discoveryFilter(), which is how the filter finds what was published.
 */
#include "bridge/Discovery.h"

#include "bridge/VaroPayload.h"
#include "registry/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace bridge {
namespace {

using nlohmann::json;

// The position is the index into the state's ain_v array: "c" stands at 2 and reads ain_v[2].
constexpr std::array<std::string_view, kVaroInputs> kInputLetters{"a", "b", "c", "d"};

// The client id as one level of a discovery topic: HA takes [A-Za-z0-9_-] there.
std::string nodeId(const BrokerConfig &broker)
{
    std::string node = broker.clientId;
    // "bench-3.lab" becomes "bench-3_lab". A '/' left in would add a topic level, and '+' or '#'
    // are wildcards in the filter. The ranges are spelled out so that the result does not depend
    // on the locale.
    std::replace_if(
        node.begin(), node.end(),
        [](char c) {
            return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                     || c == '-');
        },
        '_');
    return node;
}

// "VARO I/O board", "Tarnel scope board": from the board's name in the registry.
std::string modelOf(std::string_view kind)
{
    std::string name(kind);
    if (registry::findIoBoard(kind)) {
        // An I/O board's kind is put wholly in capitals, a scope's gets just its first letter. The
        // cast is needed because toupper() is undefined for a negative char.
        for (char &c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return name + " I/O board";
    }
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name + " scope board";
}

// Collects one board's messages. It keeps references to the board, broker and topics, so it must
// not outlive them; discoveryMessages() uses it as a local.
class Entities {
public:
    Entities(const BoardConfig &board, const BrokerConfig &broker, const Topics &topics)
        : m_board(board), m_broker(broker), m_topics(topics), m_node(nodeId(broker))
    {
    }

    // One entity: its component, its id within the board, its name and its own keys.
    void add(std::string_view component, const std::string &object, const std::string &name, json keys)
    {
        // With node bench-3, board panel1 and object ain_a, the id is panel1_ain_a, the unique_id
        // bench-3_panel1_ain_a and the topic homeassistant/sensor/bench-3/panel1_ain_a/config.
        const std::string id = m_board.name + "_" + object;
        keys["name"] = name;
        keys["unique_id"] = m_node + "_" + id;
        keys["object_id"] = id;
        keys["state_topic"] = m_topics.state(m_board.name);
        keys["availability"] = json::array({{{"topic", m_topics.bridgeState()}},
                                            {{"topic", m_topics.availability(m_board.name)}}});
        // Home Assistant's default mode goes by the latest message on either topic; "all" requires
        // both to be online.
        keys["availability_mode"] = "all";
        // The same identifier on each entity of a board makes Home Assistant group them under one
        // device.
        keys["device"] = {
            {"identifiers", json::array({m_node + "_" + m_board.name})},
            {"name", m_board.name},
            {"model", modelOf(m_board.kind)},
            {"manufacturer", "boardhost"},
            {"sw_version", BOARDHOST_VERSION},
        };
        m_messages.push_back({m_broker.discoveryPrefix + "/" + std::string(component) + "/" + m_node + "/" + id
                                  + "/config",
                              keys.dump()});
    }

    std::string commandTopic() const { return m_topics.set(m_board.name); }
    // Empties the collector, so it comes last.
    std::vector<DiscoveryMessage> take() { return std::move(m_messages); }

private:
    const BoardConfig &m_board;
    const BrokerConfig &m_broker;
    const Topics &m_topics;
    std::string m_node;
    std::vector<DiscoveryMessage> m_messages;
};

void addVaro(Entities &entities)
{
    for (int input = 0; input < kVaroInputs; ++input) {
        const std::string letter(kInputLetters[input]);
        std::string upper = letter;
        upper[0] = char(upper[0] - 'a' + 'A');
        entities.add("sensor", "ain_" + letter, "Ain" + upper,
                     {{"value_template", "{{ value_json.ain_v[" + std::to_string(input) + "] }}"},
                      {"unit_of_measurement", "V"},
                      {"device_class", "voltage"},
                      {"state_class", "measurement"}});
    }
    for (int bit = 0; bit < kVaroBits; ++bit) {
        const std::string index = std::to_string(bit);
        entities.add("binary_sensor", "din_" + index, "Din " + index,
                     {{"value_template", "{{ 'ON' if value_json.din_bits[" + index + "] else 'OFF' }}"}});
    }
    for (int bit = 0; bit < kVaroBits; ++bit) {
        const std::string index = std::to_string(bit);
        // The state holds the outputs as one number: for bit 3 the mask is 8, and a dout of 10
        // (binary 1010) gives ON. "or 0" makes a null dout read as OFF. The on and off payloads
        // name a single output, here {"dout_3":1}.
        const std::string mask = std::to_string(1 << bit);
        entities.add("switch", "dout_" + index, "Dout " + index,
                     {{"command_topic", entities.commandTopic()},
                      {"payload_on", "{\"dout_" + index + "\":1}"},
                      {"payload_off", "{\"dout_" + index + "\":0}"},
                      {"state_on", "ON"},
                      {"state_off", "OFF"},
                      {"value_template",
                       "{{ 'ON' if (value_json.dout or 0) | bitwise_and(" + mask + ") else 'OFF' }}"}});
    }
    for (const std::string_view output : {"a", "b"}) {
        const std::string key = "aout_" + std::string(output);
        const std::string name = std::string("Aout") + char(output[0] - 'a' + 'A');
        // The int filter drops the fraction, so a slider value of 128.0 is sent as {"aout_a":
        // 128}.
        entities.add("number", key, name,
                     {{"command_topic", entities.commandTopic()},
                      {"command_template", "{\"" + key + "\": {{ value | int }}}"},
                      {"value_template", "{{ value_json." + key + " }}"},
                      {"min", 0},
                      {"max", 255},
                      {"step", 1},
                      {"mode", "slider"}});
    }
}

// The measurements a dashboard shows first, of each channel the capture has.
void addScope(Entities &entities, int channels)
{
    struct Measure {
        std::string_view column;   // after "a_"
        std::string_view name;
        std::string_view unit;
        std::string_view deviceClass;
    };
    // An empty unit or device class means that the key is left out of the message altogether.
    constexpr Measure kMeasures[] = {
        {"mean", "mean", "", ""},
        {"pp", "peak-to-peak", "", ""},
        {"rms", "RMS", "", ""},
        {"frequency_hz", "frequency", "Hz", "frequency"},
    };
    for (const std::string_view channel : {std::string_view("a"), std::string_view("b")}) {
        if (channel == "b" && channels < 2)
            break;
        for (const Measure &measure : kMeasures) {
            // Gives the state's field name, such as a_frequency_hz, which also serves as the
            // object id.
            const std::string column = std::string(channel) + "_" + std::string(measure.column);
            json keys = {{"value_template", "{{ value_json." + column + " }}"}, {"state_class", "measurement"}};
            if (!measure.unit.empty())
                keys["unit_of_measurement"] = measure.unit;
            if (!measure.deviceClass.empty())
                keys["device_class"] = measure.deviceClass;
            std::string upper(channel);
            upper[0] = char(upper[0] - 'a' + 'A');
            entities.add("sensor", column, upper + " " + std::string(measure.name), std::move(keys));
        }
    }
}

} // namespace

std::vector<DiscoveryMessage> discoveryMessages(const BoardConfig &board, const BrokerConfig &broker,
                                                const Topics &topics)
{
    Entities entities(board, broker, topics);
    // A kind that the registry does not know as an I/O board is treated as a scope.
    if (registry::findIoBoard(board.kind))
        addVaro(entities);
    else
        addScope(entities, board.settings.channels);
    return entities.take();
}

std::string discoveryFilter(const BrokerConfig &broker)
{
    // Each '+' matches exactly one level, here the component and the entity id; the pattern must
    // follow the topic built in Entities::add().
    return broker.discoveryPrefix + "/+/" + nodeId(broker) + "/+/config";
}

} // namespace bridge
