// A scope capture's settings in every scope board's terms: the record file's names for the
// trigger, the timebase by its place in the board's table, and the settings only some
// boards have (channels, level). Each board's core turns them into its own request.
#pragma once

namespace board {

enum class TriggerSource { A, B, Ext };
enum class Edge { Rising, Falling };

struct ScopeSettings {
    int timebase = 0;                        // index into the board's timebase table
    TriggerSource source = TriggerSource::A;
    Edge edge = Edge::Rising;
    int channels = 2;                        // where the channels are a setting: 1 or 2
    int level = 0;                           // where the board has a trigger level: 0..255
    bool operator==(const ScopeSettings &) const = default;
};

} // namespace board
