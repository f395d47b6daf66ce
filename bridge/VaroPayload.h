// The VARO board's state and commands as JSON on the broker.
//
// State, on P/N (bit i of din and dout is din_bits[i]; an output the bridge has not set
// since it started is null, as the board's own value is not known):
//   {"time":"2026-12-18T10:00:00.000Z","ain":[512,0,1023,7],"ain_v":[2.56,0,5.115,0.035],
//    "din":5,"din_bits":[1,0,1,0,0,0,0,0],"dout":5,"aout_a":128,"aout_b":null}
// Commands, on P/N/set, one key or several, checked whole before any is applied:
//   {"dout":5}  {"aout_a":128}  {"aout_b":0}  {"dout_3":1}  {"dout_3":true,"aout_a":0}
// (dout_0 .. dout_7: one output bit, 0/1 or false/true, over dout as it stands).
#pragma once

#include "record/Record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bridge {

inline constexpr int kVaroInputs = 4;
inline constexpr int kVaroBits = 8;

// What the bridge has set on the board's outputs.
struct VaroOutputs {
    std::optional<int> dout;
    std::optional<int> aoutA;
    std::optional<int> aoutB;
    bool operator==(const VaroOutputs &) const = default;
};

struct VaroState {
    record::Timestamp time{};
    std::array<int, kVaroInputs> ain{};           // words 0..1023
    std::array<double, kVaroInputs> ainVolts{};
    int din = 0;
    VaroOutputs outputs;
    // The same readings and outputs, whenever taken.
    bool sameValues(const VaroState &other) const
    {
        return ain == other.ain && din == other.din && outputs == other.outputs;
    }
};

std::string varoStateJson(const VaroState &state);

// A command checked whole: what to change.
struct VaroCommand {
    std::optional<int> dout;
    std::array<std::optional<bool>, kVaroBits> doutBits;
    std::optional<int> aoutA;
    std::optional<int> aoutB;
    // The digital outputs after it, from those set before (none: all clear).
    std::optional<int> doutAfter(std::optional<int> before) const;
};

// The command, or what is wrong with it ("aout_a: 300 is not a value from 0 to 255").
std::variant<VaroCommand, std::string> parseVaroCommand(std::string_view payload);

// A scope takes one command: {"capture":true}. Nothing, or what is wrong with it.
std::optional<std::string> scopeCommandProblem(std::string_view payload);

// What P/N/error carries: {"time":...,"error":"...","command":"<the payload, cut>"}.
std::string commandErrorJson(record::Timestamp time, std::string_view problem, std::string_view payload);

} // namespace bridge
