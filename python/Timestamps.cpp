/*
 * Splits a UTC time into calendar date and time of day and hands both to Python's datetime C API.
 */
#include "python/Timestamps.h"

#include <datetime.h>

#include <chrono>

namespace boardhost {

pybind11::object utcDatetime(record::Timestamp time)
{
    // Each source file including datetime.h has its own pointer, null until imported here.
    if (!PyDateTimeAPI) {
        PyDateTime_IMPORT;
        if (!PyDateTimeAPI)
            throw pybind11::error_already_set();
    }
    using namespace std::chrono;
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> clock(time - day);
    // Python counts microseconds: 123 ms is passed as 123000.
    PyObject *made = PyDateTimeAPI->DateTime_FromDateAndTime(
        int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(clock.hours().count()),
        int(clock.minutes().count()), int(clock.seconds().count()), int(clock.subseconds().count()) * 1000,
        PyDateTime_TimeZone_UTC, PyDateTimeAPI->DateTimeType);
    if (!made)
        throw pybind11::error_already_set();
    return pybind11::reinterpret_steal<pybind11::object>(made);
}

} // namespace boardhost
