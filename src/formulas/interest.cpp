/*
 * Grows an amount over a span of days and settles which of a span's dates and day count gives way
 * when they disagree. The span logic compares the entry with the previous calculation's span, so
 * the caller has to keep that and pass it in.
 */
#include "formulas/interest.h"

#include <algorithm>
#include <cmath>

#include "values/divide.h"

namespace formulas {

using values::Date;
using values::safe_div;

double future_value(double amount, double rate, double days, double days_per_year,
                    Compounding compounding) {
    switch (compounding) {
        case Compounding::Simple:
            return amount * (1.0 + rate * safe_div(days, days_per_year));
        case Compounding::Annually:
            return amount * std::pow(1.0 + rate, safe_div(days, days_per_year));
        case Compounding::Monthly:
            return amount * std::pow(1.0 + rate / 12.0, safe_div(12.0 * days, days_per_year));
    }
    return amount;
}

Date first_date() {
    return *Date::from_ymd(1, 1, 1);
}

Date last_date() {
    return *Date::from_ymd(9999, 12, 31);
}

std::optional<DaySpan> interest_span(const DaySpan& entered, const DaySpan& last) {
    DaySpan span = entered;
    if (span.days == 0 && span.end == span.start) return std::nullopt;
    bool move_end = false;
    if (span.days == 0) {
        span.days = span.end - span.start;
    } else if (span.end == span.start || span.days != last.days) {
        // Without an earlier calculation last.days is 0, so a nonzero day count always differs
        // from it and moves the end date.
        move_end = true;
    } else if (span.start != last.start || span.end != last.end) {
        span.days = span.end - span.start;
    }
    if (move_end) {
        // Kept inside the dates a field can show, counted in days from the start.
        const long lowest = first_date() - span.start, highest = last_date() - span.start;
        // For a start of 12/30/9999 and 5 days, `highest` is 1, so the days become 1 and the end
        // 12/31/9999. Clamping before plus_days keeps days and end date in step.
        span.days = std::clamp(span.days, lowest, highest);
        span.end = span.start.plus_days(span.days);
    }
    return span;
}

}  // namespace formulas
