// Board facts of a record and its time stamps.
#include "record/Record.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace record {

const board::ScopeBoard *findBoard(KnownBoards known, std::string_view name)
{
    // Gives the pointer held in `known` itself: parseRecord compares boards by address.
    for (const board::ScopeBoard *board : known)
        if (board->name == name)
            return board;
    return nullptr;
}

void copyChannel(const std::vector<std::int32_t> &from, std::span<std::int32_t> to)
{
    // std::copy checks no lengths, so a longer `from` would write past the end of `to`.
    if (from.size() != to.size())
        throw std::invalid_argument("record has the wrong number of samples");
    std::copy(from.begin(), from.end(), to.begin());
}

Timestamp now()
{
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

namespace {

struct Civil {
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

Civil civil(Timestamp time)
{
    using namespace std::chrono;
    // floor, not truncation towards zero, keeps the time of day from going negative before 1970:
    // -1 ms is 1969-12-31 at 23:59:59.999.
    const sys_days day = floor<days>(time);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> clock(time - day);
    return {int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
            unsigned(clock.hours().count()), unsigned(clock.minutes().count()),
            unsigned(clock.seconds().count()), unsigned(clock.subseconds().count())};
}

} // namespace

std::string formatTimestamp(Timestamp time)
{
    const Civil c = civil(time);
    // The usual text takes 24 characters and the final null; a year of five digits and a sign
    // still fits.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u.%03uZ", c.year, c.month,
                  c.day, c.hour, c.minute, c.second, c.millisecond);
    return text;
}

std::string fileStamp(Timestamp time)
{
    // The milliseconds are dropped, so two records of the same second get the same stamp.
    const Civil c = civil(time);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u-%02u%02u%02u", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

} // namespace record
