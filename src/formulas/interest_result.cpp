#include "formulas/interest_result.h"

#include <string>

#include "formulas/field_rules.h"
#include "values/number_format.h"

namespace formulas {

Figures figures_of(const InterestResult& r) {
    const auto money = [](double v) { return values::transform(v, kInterestAmountRule.picture); };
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
         .screen = {16, 24, "Interest Due : " + money(r.interest_due)}},
        {.key = "future_value",
         .label = "Future value",
         .kind = Kind::money,
         .value = r.future_value,
         .screen = {17, 24, "Future Value : " + money(r.future_value)}},
    };
}

}  // namespace formulas
