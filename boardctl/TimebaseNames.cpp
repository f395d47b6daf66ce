/*
 * Looks up a board's timebases by name and works out the read time-out that goes with them. The
 * index findTimebase returns is a position in the board's own table, and defaultTimeoutMs needs it
 * with that same board.
 */
#include "TimebaseNames.h"

#include "record/Timebases.h"

#include <cmath>

namespace boardctl {
namespace {

constexpr int kTimeoutMarginMs = 2000;

} // namespace

std::string_view shortForm(std::string_view caption)
{
    // Without a '/' find gives npos, and the whole caption remains.
    return caption.substr(0, caption.find('/'));
}

std::optional<int> findTimebase(record::Board board, std::string_view name)
{
    for (int i = 0; i < record::timebaseCount(board); ++i) {
        const std::string_view caption = record::timebaseCaption(board, i);
        if (name == caption || name == shortForm(caption))
            return i;
    }
    return std::nullopt;
}

std::string timebaseList(record::Board board)
{
    std::string list;
    for (int i = 0; i < record::timebaseCount(board); ++i) {
        if (!list.empty())
            list += ", ";
        list += shortForm(record::timebaseCaption(board, i));
    }
    return list;
}

int defaultTimeoutMs(record::Board board, int timebase)
{
    // 2050 rows at 1 us last 2.05 ms, rounded up to 3: 2003 ms.
    const double recordingMs = record::rowCount(board) * record::secondsPerSample(board, timebase) * 1000;
    return int(std::ceil(recordingMs)) + kTimeoutMarginMs;
}

} // namespace boardctl
