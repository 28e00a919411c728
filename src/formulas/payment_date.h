#pragma once

#include <chrono>
#include <cstdint>

#include "values/date.h"
#include "values/schedule.h"

namespace formulas {

// A payment date as a schedule steps it: the calendar date and its day number
// (days since 1970-01-01).
struct PaymentDate {
    std::chrono::year_month_day ymd;
    std::int32_t day;
};

inline PaymentDate dated(std::int32_t day) {
    return {std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}}, day};
}

// The days of `month` (1 to 12) of `year`.
inline unsigned days_in(int year, unsigned month) {
    static constexpr unsigned char kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = std::chrono::year{year}.is_leap();
    return kDays[month - 1] + (month == 2 && leap ? 1u : 0u);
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
    // The step lands in the next month or the one after (March 31 + 31 is
    // May 1): counted on from the calendar date, no day-number conversion.
    int year = int(d.ymd.year());
    unsigned month = unsigned(d.ymd.month());
    unsigned days = day + static_cast<unsigned>(step);
    auto normalise = [&] {
        for (unsigned length; days > (length = days_in(year, month));) {
            days -= length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    };
    normalise();
    if (shortened && month == 3) {
        // March after a shortened January 29 gets its 29th back.
        ++days;
        ++step;
        shortened = false;
        normalise();
    }
    return {std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                        std::chrono::day{days}},
            d.day + step};
}

// The payment days of a schedule's rows in turn: the first date, then each
// after the one before by the date rule above. A schedule whose first date is
// the empty date has no next date: every row's day is values::kNoDay.
class PaymentDates {
  public:
    explicit PaymentDates(const values::Date& first)
        : has_date_(!first.empty()),
          date_(dated(has_date_ ? static_cast<std::int32_t>(first.days()) : 0)) {}

    // The day of the next row (the date after it is made ready at once).
    std::int32_t next() {
        if (!has_date_) return values::kNoDay;
        const std::int32_t day = date_.day;
        date_ = next_payment_date(date_, shortened_);
        return day;
    }

  private:
    bool has_date_;
    bool shortened_ = false;
    PaymentDate date_;
};

}  // namespace formulas
