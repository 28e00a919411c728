#pragma once

#include <chrono>
#include <cstdint>

namespace loan {

// A payment date as a schedule steps it: the calendar date and its day number
// (days since 1970-01-01).
struct PaymentDate {
    std::chrono::year_month_day ymd;
    std::int32_t day;
};

inline PaymentDate dated(std::int32_t day) {
    return {std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}}, day};
}

// The schedule's date rule: the payment date after `d`, keeping the day of the
// month where every month has it. A January 29 that had to become February 28
// is recorded in `shortened` so that March gets its 29th back; a schedule
// keeps one such memory from its first date to its last. Inline: the
// schedules step a date for every row.
inline PaymentDate next_payment_date(const PaymentDate& d, bool& shortened) {
    const bool leap = d.ymd.year().is_leap();
    const unsigned day = unsigned(d.ymd.day());
    std::int32_t step = 0;
    switch (unsigned(d.ymd.month())) {
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            step = 31;
            break;
        case 4:
        case 6:
        case 9:
        case 11:
            step = 30;
            break;
        case 1:
            if (day <= 28) {
                step = 31;
            } else if (day == 29) {
                step = leap ? 31 : 30;
                if (!leap) shortened = true;
            } else if (day == 30) {
                step = leap ? 30 : 29;
            } else {
                step = leap ? 29 : 28;
            }
            break;
        default:  // February
            step = leap ? 29 : 28;
            break;
    }
    PaymentDate next = dated(d.day + step);
    if (shortened && unsigned(next.ymd.month()) == 3) {
        next = dated(next.day + 1);
        shortened = false;
    }
    return next;
}

}  // namespace loan
