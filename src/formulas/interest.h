#pragma once

#include <optional>

#include "values/date.h"

// Interest due over a span of days: the span worked out from two dates and a
// number of days, and the value an amount grows to under the three kinds of
// compounding. Pure functions; a division by zero yields 0 (values::safe_div),
// so a year of 0 days leaves the amount as it is.
namespace formulas {

enum class Compounding { Simple = 1, Annually = 2, Monthly = 3 };

// The value AMOUNT grows to after DAYS days at the annual RATE (a fraction, not
// a percentage), counting DAYS_PER_YEAR days to the year:
//   Simple    amount * (1 + rate * days / days_per_year)
//   Annually  amount * (1 + rate) ^ (days / days_per_year)
//   Monthly   amount * (1 + rate / 12) ^ (12 * days / days_per_year)
double future_value(double amount, double rate, double days, double days_per_year,
                    Compounding compounding);

// A span of time: its first and last date and the days between them.
struct DaySpan {
    values::Date start;
    values::Date end;
    long days = 0;
    bool operator==(const DaySpan&) const = default;
};

// The first and last date a date field can show.
values::Date first_date();
values::Date last_date();

// The span a calculation uses, from the dates and days as entered and the span
// of the calculation before it (days 0 when there was none):
//   - no days and the same two dates: no span at all (nullopt);
//   - no days: the days between the dates;
//   - days with the same two dates, or days other than last time: the end date
//     moves to start + days;
//   - the same days as last time while a date was changed: the dates count, and
//     the days become the days between them, so that the figures always follow
//     the day count shown.
// An end date that would fall before first_date() or after last_date() stops
// there, and the days are counted to it. Empty dates are the caller's to
// replace (an empty date has no place in time).
std::optional<DaySpan> interest_span(const DaySpan& entered, const DaySpan& last);

}  // namespace formulas
