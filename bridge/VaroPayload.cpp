/*
 * Turns readings into JSON and command payloads into checked values. Both command checks start
 * with parseObject(), stop at the first problem and return its text as a value, not an exception,
 * so a caller can hold back every change until the whole payload has passed. commandErrorJson()
 * wraps such a text together with the payload that caused it. Nothing here keeps state between
 * calls.
 */
#include "bridge/VaroPayload.h"

#include "text/Quoted.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace bridge {
namespace {

using nlohmann::json;

constexpr std::size_t kShownCommandChars = 200;

json optionalNumber(const std::optional<int> &value)
{
    return value ? json(*value) : json(nullptr);
}

// Volts to the millivolt: the board resolves 5 mV, and 0.035 reads better than the
// product's 0.035000000000000003.
double roundedVolts(double volts)
{
    return std::round(volts * 1000) / 1000;
}

// A JSON text as an object, or what is wrong with it.
std::variant<json, std::string> parseObject(std::string_view payload)
{
    json parsed;
    try {
        parsed = json::parse(payload);
    } catch (const json::parse_error &error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without
        // the library's own tag.
        std::string what = error.what();
        // Both the opening and the closing of the tag must be there; a text of another shape is
        // kept whole.
        if (const std::size_t tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos)
            what.erase(0, tag + 2);
        return "not JSON: " + what;
    }
    if (!parsed.is_object())
        return std::string("expected a JSON object such as {\"dout\":5}, not ") + parsed.type_name();
    // Refused here, so both callers can count on at least one key.
    if (parsed.empty())
        return std::string("the command is empty: nothing to set");
    return parsed;
}

std::optional<int> byteValue(const json &value)
{
    // Goes by the JSON type: 5.0, true and "5" are refused though they could be converted.
    if (!value.is_number_integer())
        return std::nullopt;
    // An unsigned number too large for int64 turns negative here and is refused with the
    // negatives.
    const auto number = value.get<std::int64_t>();
    if (number < 0 || number > 255)
        return std::nullopt;
    return int(number);
}

} // namespace

std::string varoStateJson(const VaroState &state)
{
    json bits = json::array();
    for (int bit = 0; bit < kVaroBits; ++bit)
        bits.push_back((state.din >> bit) & 1);
    json volts = json::array();
    for (const double v : state.ainVolts)
        volts.push_back(roundedVolts(v));
    // In the order a person reads it: the time, the inputs, the outputs.
    const nlohmann::ordered_json payload = {
        {"time", record::formatTimestamp(state.time)},
        {"ain", state.ain},
        {"ain_v", volts},
        {"din", state.din},
        {"din_bits", bits},
        {"dout", optionalNumber(state.outputs.dout)},
        {"aout_a", optionalNumber(state.outputs.aoutA)},
        {"aout_b", optionalNumber(state.outputs.aoutB)},
    };
    return payload.dump();
}

std::optional<int> VaroCommand::doutAfter(std::optional<int> before) const
{
    // A whole dout is the base and the single bits go over it, whatever their order in the JSON:
    // {"dout":0,"dout_7":1} gives 128. With neither, the value before is returned, none included.
    std::optional<int> after = dout ? dout : before;
    for (int bit = 0; bit < kVaroBits; ++bit) {
        if (!doutBits[bit])
            continue;
        const int mask = 1 << bit;
        // From 5, dout_3 true gives 5 | 8 = 13, and dout_0 false then gives 12. With nothing set
        // before, even clearing one bit yields 0 and not none, so all eight outputs become set.
        after = *doutBits[bit] ? (after.value_or(0) | mask) : (after.value_or(0) & ~mask);
    }
    return after;
}

std::variant<VaroCommand, std::string> parseVaroCommand(std::string_view payload)
{
    auto parsed = parseObject(payload);
    if (const auto *problem = std::get_if<std::string>(&parsed))
        return *problem;
    VaroCommand command;
    // The json type keeps its keys sorted, so of several bad keys the first by name is reported,
    // not the first written.
    for (const auto &[key, value] : std::get<json>(parsed).items()) {
        const auto setByte = [&](std::optional<int> &target) -> std::optional<std::string> {
            target = byteValue(value);
            if (!target)
                return key + ": " + value.dump() + " is not a whole number from 0 to 255";
            return std::nullopt;
        };
        std::optional<std::string> problem;
        if (key == "dout")
            problem = setByte(command.dout);
        else if (key == "aout_a")
            problem = setByte(command.aoutA);
        else if (key == "aout_b")
            problem = setByte(command.aoutB);
        else if (key.size() == 6 && key.starts_with("dout_") && key[5] >= '0' && key[5] < '0' + kVaroBits) {
            // The length was checked first, so key[5] exists and "dout_12" falls through to the
            // unknown keys.
            const int bit = key[5] - '0';
            // 1.0 compares equal to 1 in this library, so the integer test below is what refuses
            // it.
            if (value.is_boolean())
                command.doutBits[bit] = value.get<bool>();
            else if (value.is_number_integer() && (value == 0 || value == 1))
                command.doutBits[bit] = value == 1;
            else
                problem = key + ": " + value.dump() + " is not 0, 1, false or true";
        } else {
            // Dumped as JSON, so quotes and control characters in the key come out escaped.
            problem = "unknown key " + json(key).dump() + " (dout, dout_0 to dout_7, aout_a, aout_b)";
        }
        if (problem)
            return *problem;
    }
    return command;
}

std::optional<std::string> scopeCommandProblem(std::string_view payload)
{
    auto parsed = parseObject(payload);
    if (const auto *problem = std::get_if<std::string>(&parsed))
        return *problem;
    for (const auto &[key, value] : std::get<json>(parsed).items()) {
        if (key != "capture")
            return "unknown key " + json(key).dump() + " (capture)";
        // Compared as JSON, so only the boolean passes: 1 and "true" are of other types and differ
        // from it.
        if (value != true)
            return "capture: " + value.dump() + " is not true";
    }
    return std::nullopt;
}

std::string commandErrorJson(record::Timestamp time, std::string_view problem, std::string_view payload)
{
    const nlohmann::ordered_json error = {
        {"time", record::formatTimestamp(time)},
        {"error", std::string(problem)},
        {"command", text::printable(payload, kShownCommandChars)},
    };
    // The problem may quote bytes of a payload that is not UTF-8; replacing them keeps dump() from
    // throwing.
    return error.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace bridge
