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

// A payment date as the date rule steps it: year, month (1 to 12), day, and
// whether the year is a leap year.
struct MonthDay {
    int year;
    unsigned month;
    unsigned day;
    bool leap;

    MonthDay(int y, unsigned m, unsigned d)
        : year(y), month(m), day(d), leap(std::chrono::year{y}.is_leap()) {}
    unsigned length(unsigned m) const {
        static constexpr unsigned char kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return kDays[m - 1] + (m == 2 && leap ? 1u : 0u);
    }
};

// The schedule's date rule, in place: the payment date after `d`, keeping the
// day of the month where every month has it, and the days it moved on. A
// January 29 that had to become February 28 is recorded in `shortened` so
// that March gets its 29th back; a schedule keeps one such memory from its
// first date to its last. Inline: the schedules step a date for every row.
//
// Every month but January moves on by its own length, which lands on the same
// day of the next month, or past a shorter next month's end on the first days
// of the month after it (March 31 + 31 is May 1). January lands on February's
// same day, or on its last day.
inline std::int32_t step_payment_date(MonthDay& d, bool& shortened) {
    std::int32_t step = 0;
    if (d.month == 1) {
        const unsigned february = d.length(2);
        const unsigned day = d.day < february ? d.day : february;
        if (d.day == 29 && february == 28) shortened = true;
        step = static_cast<std::int32_t>(31 - d.day + day);
        d.month = 2;
        d.day = day;
    } else {
        step = static_cast<std::int32_t>(d.length(d.month));
        if (d.month == 12) {
            d = MonthDay(d.year + 1, 1, d.day);
        } else {
            ++d.month;
            const unsigned length = d.length(d.month);
            if (d.day > length) {
                d.day -= length;
                ++d.month;  // past a month of 30 days: never past December
            }
        }
    }
    if (shortened && d.month == 3) {
        // March after a shortened January 29 gets its 29th back (March is
        // reached from February alone, whose days all fit in March).
        ++d.day;
        ++step;
        shortened = false;
    }
    return step;
}

// The same rule on a payment date and its day number.
inline PaymentDate next_payment_date(const PaymentDate& d, bool& shortened) {
    MonthDay md{int(d.ymd.year()), unsigned(d.ymd.month()), unsigned(d.ymd.day())};
    const std::int32_t step = step_payment_date(md, shortened);
    return {std::chrono::year_month_day{std::chrono::year{md.year}, std::chrono::month{md.month},
                                        std::chrono::day{md.day}},
            d.day + step};
}

// The day number of a calendar date.
inline std::int32_t day_number(int year, unsigned month, unsigned day) {
    return static_cast<std::int32_t>(std::chrono::sys_days{
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}
                                         .time_since_epoch()
                                         .count());
}

// The date one period of `per_year` payments a year before `d`: 12 / N
// months before it (its day, or that month's last), half a month before it
// (day d - 15, or for d up to 15 the previous month's day d + 15 or last
// day), or 14 or 7 days before it.
inline values::Date period_before(const values::Date& d, int per_year) {
    namespace ch = std::chrono;
    if (d.empty()) return d;
    if (per_year == 26 || per_year == 52) return d.plus_days(per_year == 26 ? -14 : -7);
    const ch::year_month ym{ch::year{d.year()}, ch::month{d.month()}};
    const auto on = [](ch::year_month m, unsigned day) {
        const unsigned last = unsigned((m / ch::last).day());
        const ch::year_month_day ymd = m / ch::day{day < last ? day : last};
        return *values::Date::from_ymd(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    };
    if (per_year == 24)
        return d.day() > 15 ? on(ym, d.day() - 15) : on(ym - ch::months{1}, d.day() + 15);
    return on(ym - ch::months{12 / per_year}, d.day());
}

// The payment days of a schedule's rows in turn: the first date, then each
// after the one before by the rule of the loan's payments a year. Monthly
// (12): the date rule above. Every 12 / N months (1, 2, 4, 6): the first
// date's day of every such month, or the month's last day where it has no
// such day. Twice a month (24): the first date's day (1 to 15) and 15 days
// later, or the month's last day where that day does not exist. Every 14 or 7
// days (26, 52). A schedule whose first date is the empty date has no next
// date: every row's day is values::kNoDay.
class PaymentDates {
  public:
    explicit PaymentDates(const values::Date& first, int per_year = 12)
        : has_date_(!first.empty()), per_year_(per_year) {
        if (!has_date_) return;
        day_ = static_cast<std::int32_t>(first.days());
        date_ = {first.year(), first.month(), first.day()};
        day_of_month_ = first.day();
    }

    // The day of the next row (the date after it is made ready at once).
    std::int32_t next() {
        if (!has_date_) return values::kNoDay;
        const std::int32_t day = day_;
        if (per_year_ == 12) {
            day_ += step_payment_date(date_, shortened_);
        } else {
            step_other();
        }
        return day;
    }

  private:
    void step_other() {
        switch (per_year_) {
            case 26:
                day_ += 14;
                return;
            case 52:
                day_ += 7;
                return;
            case 24:
                // The second payment of the month, then the first of the next.
                if (!second_) {
                    second_ = true;
                    const unsigned later = day_of_month_ + 15, length = date_.length(date_.month);
                    date_.day = later < length ? later : length;
                    day_ = day_number(date_.year, date_.month, date_.day);
                    return;
                }
                second_ = false;
                advance_months(1);
                return;
            default:
                advance_months(12 / static_cast<unsigned>(per_year_));
                return;
        }
    }
    // On `months` months, to the first date's day or the month's last.
    void advance_months(unsigned months) {
        const unsigned month = date_.month - 1 + months;
        date_ = MonthDay(date_.year + static_cast<int>(month / 12), month % 12 + 1, 1);
        const unsigned length = date_.length(date_.month);
        date_.day = day_of_month_ < length ? day_of_month_ : length;
        day_ = day_number(date_.year, date_.month, date_.day);
    }

    bool has_date_;
    bool shortened_ = false;
    bool second_ = false;
    int per_year_;
    unsigned day_of_month_ = 1;
    std::int32_t day_ = 0;
    MonthDay date_{1970, 1, 1};
};

}  // namespace formulas
