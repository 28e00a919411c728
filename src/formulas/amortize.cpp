#include "formulas/amortize.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "formulas/formulas.h"
#include "values/divide.h"

namespace loan {

namespace {

// Steps a payment date to the next month, keeping the day of the month where
// every month has it. A January 29 that had to become February 28 is recorded
// in `shortened` so that March gets its 29th back.
values::Date next_payment_date(const values::Date& d, bool& shortened) {
    const bool leap = LEAPYR(d);
    long step = 0;
    switch (d.month()) {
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
            if (d.day() <= 28) {
                step = 31;
            } else if (d.day() == 29) {
                step = leap ? 31 : 30;
                if (!leap) shortened = true;
            } else if (d.day() == 30) {
                step = leap ? 30 : 29;
            } else {
                step = leap ? 29 : 28;
            }
            break;
        case 2:
            step = leap ? 29 : 28;
            break;
        default:
            return d;  // the empty date has no next date
    }
    values::Date next = d.plus_days(step);
    if (next.month() == 3 && shortened) {
        next = next.plus_days(1);
        shortened = false;
    }
    return next;
}

std::string payment_number(std::size_t i) {
    std::string digits = std::to_string(i);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
    return digits;
}

}  // namespace

values::Table AMORTIZE(ScheduleFields& f, values::Date first, double amount, double rate,
                       double term) {
    f.TOT_DROP = 0.0;
    // A term below one period (or not a number) has no rows.
    if (!(term >= 1.0)) return {};
    if (term > kMaxScheduleTerm)
        throw std::domain_error("a schedule of " + std::to_string(term) + " periods is too long");
    const auto rows = static_cast<std::size_t>(std::floor(term));
    values::Table table(rows);

    const double period_rate = values::safe_div(rate, 12.0);
    bool dropping = false;
    bool shortened = false;
    values::Date date = first;
    double balance = amount;
    double accrued = 0.0;

    for (std::size_t i = 1; i <= rows; ++i) {
        if (i > 1) date = next_payment_date(date, shortened);
        const double interest = period_rate * balance;
        const double principal = f.PERIOD_PMT - interest;
        accrued += interest;
        double end = balance - principal;
        if (f.DROPIN) {
            if (static_cast<double>(i) == f.START_DROP) dropping = true;
            if (dropping && f.DROP_PER > 0.0) {
                end = balance - principal - f.DROP_AMT;
                f.TOT_DROP += f.DROP_AMT;
                f.DROP_PER -= 1.0;
            }
        }
        table[i - 1] =
            values::Row{payment_number(i), date, balance, principal, interest, accrued, end};
        if (end <= 0.0 || static_cast<double>(i) >= term) break;
        balance = end;
    }
    return table;
}

}  // namespace loan
