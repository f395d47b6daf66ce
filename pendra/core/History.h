// The inputs over time, for the History window's strip chart and its "Save data…". Every
// poll of the last hour is kept as it came; the 8 h span keeps one column per 1/2400 of
// it (12 s) with each input's lowest and highest value over the polls in it. Both are
// rings of fixed size, so the memory held is the same after a minute and after a week.
// A poll whose reply did not come whole is kept as a gap: nothing made up is charted.
#pragma once

#include "pendra/core/Board.h"
#include "pendra/core/Panel.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pendra {

using Timestamp = std::chrono::sys_time<std::chrono::milliseconds>;

struct HistorySpan {
    std::string_view name;
    std::chrono::milliseconds length;
    bool decimated;   // shown from min/max columns; else from every poll
};

inline constexpr std::array<HistorySpan, 4> kHistorySpans{{
    {"1 min", std::chrono::minutes(1), false},
    {"10 min", std::chrono::minutes(10), false},
    {"1 h", std::chrono::hours(1), false},
    {"8 h", std::chrono::hours(8), true},
}};
inline constexpr std::size_t kDefaultHistorySpan = 1;   // 10 min
// Columns of a decimated span: more than a chart is wide in pixels.
inline constexpr int kHistoryColumns = 2400;
// Polls kept whole: the longest span shown from every poll, at the poll rate, with room
// for ticks that come a little early.
inline constexpr std::size_t kHistoryPolls =
    std::size_t(std::chrono::hours(1) / std::chrono::milliseconds(kBoard.pollIntervalMs)) * 5 / 4;
// Further apart than this, two points of the chart are not joined: the panel did not poll
// in between (a port message was open, or a poll waited long for the line), so nothing is
// known there.
inline constexpr std::chrono::milliseconds kHistoryJoinLimit(4 * kBoard.pollIntervalMs);

// One whole poll: the four analog words and the digital inputs.
struct HistoryPoll {
    Timestamp time{};
    std::array<std::uint16_t, 4> words{};
    std::uint8_t din = 0;

    bool operator==(const HistoryPoll &) const = default;
};

// What the chart draws at one place: a single poll (start == end, low == high), the
// extremes of the polls of a column, or a gap.
struct HistoryColumn {
    Timestamp start{};
    Timestamp end{};                    // the column's end; its start for a single poll
    int polls = 0;                      // whole polls within
    bool gap = false;                   // no whole poll within, only polls without reply
    std::array<std::uint16_t, 4> low{};
    std::array<std::uint16_t, 4> high{};
    std::uint8_t dinAll = 0;            // bits set in every whole poll
    std::uint8_t dinAny = 0;            // bits set in any whole poll
    HistoryPoll last;                   // the last whole poll within

    bool operator==(const HistoryColumn &) const = default;
};

class History {
public:
    History();

    // One poll at `time`, in time order: whole when its reply was, else a gap.
    void add(Timestamp time, const PollReadings &readings);

    // The span's points from `end - length` to `end`, oldest first. A gap column stands
    // for polls without reply and for a stretch longer than kHistoryJoinLimit (and two
    // decimated columns) without any poll.
    std::vector<HistoryColumn> view(std::size_t span, Timestamp end) const;

    // Bytes held; fixed at construction.
    std::size_t bytesHeld() const;

private:
    struct Entry {            // a poll in the ring
        HistoryPoll poll;
        bool whole = false;
    };
    struct Slot {             // a column of the decimated ring
        std::int64_t number = -1;   // column since the epoch; -1: never used
        HistoryColumn column;
    };

    void addToColumns(Timestamp time, const PollReadings &readings);
    std::vector<HistoryColumn> pollsIn(Timestamp from, Timestamp to) const;
    std::vector<HistoryColumn> columnsIn(Timestamp from, Timestamp to) const;

    std::vector<Entry> m_polls;   // ring of kHistoryPolls, grown to it by the first polls
    std::size_t m_next = 0;       // where the next poll goes
    std::size_t m_count = 0;
    std::vector<Slot> m_columns;  // ring of kHistoryColumns by column number, from the first poll
    std::chrono::milliseconds m_columnLength;
};

// A point's values for the value under the pointer: "AinA 5.115 V  AinB 0 V  AinC 0.5 V
// AinD 2 V  Din 5". Where a column's polls differ, each input's range ("1.2–3.4 V") and
// Din's bits from bit 7, with x for one that changed ("Din 0000x101"); "No reply" for a gap.
std::string valuesText(const HistoryColumn &point);

// The whole polls of a view as rows for "Save data…": every poll of a span shown from
// polls, the last whole poll of each column of a decimated one.
std::vector<HistoryPoll> historyRows(const std::vector<HistoryColumn> &view);

} // namespace pendra
