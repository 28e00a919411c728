#pragma once

#include <chrono>

namespace testing_support {

// The schedules' month rule stated on its own, for tests to hold the code to:
// the payment after a date in month m falls as many days later as m has, except
// after January, whose payment falls on the same day of February or on
// February's last day when February has no such day. When that moved a January
// 29 to February 28, `memory` is set, and the next payment that falls in March
// falls a day later and spends it. (The code counts its own steps month by
// month; this counts on the calendar.)
inline std::chrono::year_month_day month_rule_next(const std::chrono::year_month_day& d,
                                                   bool& memory) {
    namespace ch = std::chrono;
    ch::year_month_day next;
    if (d.month() == ch::January) {
        const ch::day last_of_february = (d.year() / ch::February / ch::last).day();
        next = d.year() / ch::February / (d.day() < last_of_february ? d.day() : last_of_february);
        if (d.day() == ch::day{29} && last_of_february == ch::day{28}) memory = true;
    } else {
        const ch::days length{unsigned((d.year() / d.month() / ch::last).day())};
        next = ch::sys_days{d} + length;
    }
    if (memory && next.month() == ch::March) {
        next = ch::sys_days{next} + ch::days{1};
        memory = false;
    }
    return next;
}

}  // namespace testing_support
