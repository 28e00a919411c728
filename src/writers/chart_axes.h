#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "values/schedule.h"

// What every picture of a schedule shares: the round top of its money axis,
// the texts of that axis, the calendar years along its time axis, and the
// column of the picture each row falls in.
namespace writers {

// A change of a schedule's annual rate: the row (from 0) whose interest is
// the first at it, and the rate from then on, in percent.
struct RateMark {
    std::size_t row;
    double percent;
};

// The rate as a picture labels it: "7.25 %" (up to six decimals, the zeros
// after the second left off).
std::string mark_label(double percent);

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is not below
// `max`; 1 for a `max` of 0 or less (or not a number).
double nice_top(double max);

// An amount with thousands separators and `decimals` decimals.
std::string money_digits(double value, int decimals);

// An amount as an axis shows it: thousands separators, no decimals (two for
// an axis whose top is below 10).
std::string axis_money(double value, double top);

// The decimals a tick step needs to show exactly: none for whole steps, else
// at least the cents (0.025 takes three, 12.5 two).
int step_decimals(double step);

// An amount on an axis whose ticks are `step` apart: thousands separators,
// and the decimals the step needs.
std::string tick_money(double value, double step);

// A calendar year along the time axis and the first row (from 0) whose
// payment date falls in it.
struct YearTick {
    std::size_t row;
    int year;
};

// The years that begin within the filled rows, every `step`-th one (step 1,
// 2, 5, 10, 20, 25 or 50, the smallest that gives at most `most` ticks); for
// a schedule without dates, the years counted from the first payment, each
// at its twelfth row.
std::vector<YearTick> year_ticks(const values::Schedule& schedule, std::size_t most);

// The row shown in column `col` of a picture `width` columns wide over `rows`
// rows (the rows spread evenly, the first in column 0).
std::size_t row_of_column(std::size_t col, std::size_t width, std::size_t rows);

// The column (from 0) of row `row` in such a picture.
std::size_t column_of_row(std::size_t row, std::size_t width, std::size_t rows);

// The width of a picture of `rows` rows in at most `most` columns: every
// column a row when there are enough rows, else each row the same whole
// number of columns.
std::size_t picture_width(std::size_t rows, std::size_t most);

}  // namespace writers
