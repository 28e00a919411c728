/*
 * Lists the figures of an interest calculation in a fixed order: the dates with their weekdays,
 * the day count, then the two amounts. Only the amounts get screen lines, and no figure here gets
 * a page line.
 */
#include "formulas/interest_result.h"

#include <string>

#include "formulas/field_rules.h"
#include "values/number_format.h"

namespace formulas {

Figures figures_of(const InterestResult& r, Lines lines) {
    // Borrows the picture of the amount field, so results have the same separators and decimals as
    // the amount entered. Both labels passed in are 15 characters long, which lines the numbers up
    // under each other from column 24. With lines left out the result has row 0, not shown.
    const auto line = [lines](int row, std::string_view label, double v) {
        return lines == Lines::made
                   ? FigureLine{row, 24,
                                std::string(label) +
                                    values::transform(v, kInterestAmountRule.picture)}
                   : FigureLine{};
    };
    return {
        {.key = "start", .label = "Starting date", .kind = Kind::date, .value = r.start},
        {.key = "start_weekday",
         .label = "Starting weekday",
         .kind = Kind::text,
         .value = r.start.weekday_name()},
        {.key = "end", .label = "Ending date", .kind = Kind::date, .value = r.end},
        {.key = "end_weekday",
         .label = "Ending weekday",
         .kind = Kind::text,
         .value = r.end.weekday_name()},
        {.key = "span_days", .label = "Days", .kind = Kind::count, .value = r.days},
        {.key = "interest_due",
         .label = "Interest due",
         .kind = Kind::money,
         .value = r.interest_due,
         .screen = line(16, "Interest Due : ", r.interest_due)},
        {.key = "future_value",
         .label = "Future value",
         .kind = Kind::money,
         .value = r.future_value,
         .screen = line(17, "Future Value : ", r.future_value)},
    };
}

}  // namespace formulas
