#include "formulas/amortize.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "formulas/payment_date.h"
#include "values/divide.h"

namespace formulas {

void amortize_into(values::Schedule& into, ScheduleFields& f, values::Date first, double amount,
                   double rate, double term) {
    f.TOT_DROP = 0.0;
    // A term below one period (or not a number) has no rows.
    if (!(term >= 1.0)) {
        into.reset(0);
        return;
    }
    if (term > kMaxScheduleTerm)
        throw std::domain_error("a schedule of " + std::to_string(term) + " periods is too long");
    const auto rows = static_cast<std::size_t>(std::floor(term));
    values::ScheduleRow* const out = into.start(rows);
    std::size_t filled = 0;

    const double period_rate = values::safe_div(rate, 12.0);
    // The fields in locals: the rows written below could alias `f`, which
    // would have every row read them again.
    const double payment = f.PERIOD_PMT;
    const bool dropins = f.DROPIN;
    const double start_drop = f.START_DROP, drop_amt = f.DROP_AMT;
    double drop_per = f.DROP_PER, tot_drop = 0.0;
    bool dropping = false;
    PaymentDates dates(first);
    double balance = amount;
    double accrued = 0.0;

    for (std::size_t i = 1; i <= rows; ++i) {
        const std::int32_t day = dates.next();
        const double interest = period_rate * balance;
        const double principal = payment - interest;
        accrued += interest;
        double end = balance - principal;
        if (dropins) {
            if (static_cast<double>(i) == start_drop) dropping = true;
            if (dropping && drop_per > 0.0) {
                end = balance - principal - drop_amt;
                tot_drop += drop_amt;
                drop_per -= 1.0;
            }
        }
        out[filled++] = {.balance = balance,
                         .principal = principal,
                         .interest = interest,
                         .accrued = accrued,
                         .end = end,
                         .day = day,
                         .number = static_cast<std::int32_t>(i)};
        if (end <= 0.0 || static_cast<double>(i) >= term) break;
        balance = end;
    }
    into.set_filled(filled);
    f.DROP_PER = drop_per;
    f.TOT_DROP = tot_drop;
}

values::Schedule AMORTIZE(ScheduleFields& f, values::Date first, double amount, double rate,
                          double term) {
    values::Schedule schedule;
    amortize_into(schedule, f, first, amount, rate, term);
    return schedule;
}

}  // namespace formulas
