/*
 * Keeps recent polls twice: each one in a ring of entries, and summed up in a ring of fixed-width
 * time columns with lowest and highest values. Adding a poll feeds both rings. A view picks one of
 * them by span, cuts out the time range and puts gaps where polls are missing. Both sources yield
 * the same column type, so the value text and the exported rows work on either.
 */
#include "pendra/core/History.h"

#include "pendra/core/NumberText.h"

#include <algorithm>

namespace pendra {
namespace {

constexpr std::chrono::milliseconds kDecimatedLength = kHistorySpans.back().length;

HistoryPoll pollOf(Timestamp time, const PollReadings &readings)
{
    HistoryPoll poll{time, {}, std::uint8_t(readings.digitalInputs)};
    for (std::size_t row = 0; row < readings.words.size(); ++row)
        poll.words[row] = std::uint16_t(readings.words[row]);
    return poll;
}

HistoryColumn singlePoll(const HistoryPoll &poll)
{
    // Low equals high and both Din masks agree, so valuesText prints single values for it.
    return {poll.time, poll.time, 1, false, poll.words, poll.words, poll.din, poll.din, poll};
}

HistoryColumn gapBetween(Timestamp start, Timestamp end)
{
    HistoryColumn gap;
    gap.start = start;
    gap.end = end;
    gap.gap = true;
    return gap;
}

// Marks where nothing is known for longer than the join limit.
std::vector<HistoryColumn> withSilencesAsGaps(const std::vector<HistoryColumn> &points)
{
    std::vector<HistoryColumn> result;
    result.reserve(points.size());
    for (const HistoryColumn &point : points) {
        // Measured from the end of the last point to the start of the next. Beside an existing gap
        // none is added, as the break is already there.
        if (!result.empty() && !result.back().gap && !point.gap
            && point.start - result.back().end > kHistoryJoinLimit)
            result.push_back(gapBetween(result.back().end, point.start));
        result.push_back(point);
    }
    return result;
}

} // namespace

// The rings take their room with the first poll, not when the panel is made: the window
// comes up without first filling hours of empty history.
History::History() : m_columnLength(kDecimatedLength / kHistoryColumns) {}

void History::add(Timestamp time, const PollReadings &readings)
{
    // A poll that is not full is stored too, so that pollsIn can show it as a gap.
    const Entry entry{pollOf(time, readings), readings.full()};
    if (m_polls.size() < kHistoryPolls) {
        if (m_polls.empty())
            m_polls.reserve(kHistoryPolls);
        m_polls.push_back(entry);
    } else {
        m_polls[m_next] = entry;
    }
    m_next = (m_next + 1) % kHistoryPolls;
    m_count = std::min(m_count + 1, kHistoryPolls);
    addToColumns(time, readings);
}

void History::addToColumns(Timestamp time, const PollReadings &readings)
{
    // Columns are numbered from the clock's epoch, so their borders stay put while the view moves.
    const std::int64_t number = time.time_since_epoch() / m_columnLength;
    if (m_columns.empty())
        m_columns.resize(kHistoryColumns);
    Slot &slot = m_columns[std::size_t(number % kHistoryColumns)];
    // Another number means the slot still holds a column from a different turn of the ring; it is
    // cleared before reuse, or old extremes would mix with new ones.
    if (slot.number != number) {
        slot.number = number;
        slot.column = {};
        slot.column.start = Timestamp(number * m_columnLength);
        slot.column.end = slot.column.start + m_columnLength;
    }
    HistoryColumn &column = slot.column;
    if (!readings.full()) {
        // A failed poll makes a gap only while the column has no full poll; the next full one
        // clears the mark.
        column.gap = column.polls == 0;
        return;
    }
    const HistoryPoll poll = pollOf(time, readings);
    if (column.polls == 0) {
        column.low = column.high = poll.words;
        column.dinAll = column.dinAny = poll.din;
    } else {
        for (std::size_t row = 0; row < poll.words.size(); ++row) {
            column.low[row] = std::min(column.low[row], poll.words[row]);
            column.high[row] = std::max(column.high[row], poll.words[row]);
        }
        // dinAll keeps bits set in every full poll, dinAny those set in at least one: polls 01 and
        // 11 give 01 and 11.
        column.dinAll &= poll.din;
        column.dinAny |= poll.din;
    }
    ++column.polls;
    column.gap = false;
    column.last = poll;
}

std::vector<HistoryColumn> History::view(std::size_t span, Timestamp end) const
{
    // An index outside the table throws std::out_of_range.
    const HistorySpan &shown = kHistorySpans.at(span);
    const Timestamp from = end - shown.length;
    return withSilencesAsGaps(shown.decimated ? columnsIn(from, end) : pollsIn(from, end));
}

std::vector<HistoryColumn> History::pollsIn(Timestamp from, Timestamp to) const
{
    std::vector<HistoryColumn> points;
    // Until the ring is full, m_next equals m_count and this gives 0; afterwards it gives m_next,
    // the entry to be overwritten next.
    const std::size_t oldest = (m_next + kHistoryPolls - m_count) % kHistoryPolls;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Entry &entry = m_polls[(oldest + i) % kHistoryPolls];
        if (entry.poll.time <= from || entry.poll.time > to)
            continue;
        points.push_back(entry.whole ? singlePoll(entry.poll) : gapBetween(entry.poll.time, entry.poll.time));
    }
    return points;
}

std::vector<HistoryColumn> History::columnsIn(Timestamp from, Timestamp to) const
{
    std::vector<HistoryColumn> columns;
    if (m_columns.empty())
        return columns;
    // The column that contains `from` is left out, since it may begin before the range.
    const std::int64_t first = from.time_since_epoch() / m_columnLength + 1;
    const std::int64_t last = to.time_since_epoch() / m_columnLength;
    // Going back at most one turn of the ring keeps any slot from being visited twice.
    for (std::int64_t number = std::max(first, last - kHistoryColumns + 1); number <= last; ++number) {
        const Slot &slot = m_columns[std::size_t(number % kHistoryColumns)];
        if (slot.number == number && (slot.column.polls > 0 || slot.column.gap))
            columns.push_back(slot.column);
    }
    return columns;
}

std::size_t History::bytesHeld() const
{
    return sizeof(*this) + m_polls.capacity() * sizeof(Entry) + m_columns.capacity() * sizeof(Slot);
}

std::string valuesText(const HistoryColumn &point)
{
    if (point.gap)
        return "No reply";
    constexpr const char *kNames[] = {"AinA", "AinB", "AinC", "AinD"};
    const auto volts = [](int word) { return NumberText(word * PanelConstants::kAinVoltsPerCount); };
    std::string text;
    for (std::size_t row = 0; row < point.low.size(); ++row) {
        text += std::string(kNames[row]) + " " + volts(point.low[row]);
        if (point.high[row] != point.low[row])
            text += "\u2013" + volts(point.high[row]);
        text += " V  ";
    }
    if (point.dinAll == point.dinAny)
        return text + "Din " + std::to_string(point.dinAll);
    text += "Din ";
    // A bit that changed within the column prints as x: dinAll 00000001 with dinAny 00000011 gives
    // 0000001x.
    for (int bit = 7; bit >= 0; --bit)
        text += (point.dinAll >> bit & 1) ? '1' : (point.dinAny >> bit & 1) ? 'x' : '0';
    return text;
}

std::vector<HistoryPoll> historyRows(const std::vector<HistoryColumn> &view)
{
    std::vector<HistoryPoll> rows;
    // A merged column contributes just its last full poll; gaps have none and give no row.
    for (const HistoryColumn &column : view)
        if (column.polls > 0)
            rows.push_back(column.last);
    return rows;
}

} // namespace pendra
