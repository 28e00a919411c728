#pragma once

#include <cstdint>

#include "values/date.h"

namespace pc {

// What DOS's set-date and set-time services accept: a date the calendar has, and
// a time of day of hours 0-23, minutes and seconds 0-59, hundredths 0-99.
inline bool dos_date_ok(int year, int month, int day) {
    return month >= 1 && day >= 1 &&
           values::Date::valid(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}
inline bool dos_time_ok(int hours, int minutes, int seconds, int hundredths) {
    return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 &&
           seconds < 60 && hundredths >= 0 && hundredths < 100;
}

}  // namespace pc
