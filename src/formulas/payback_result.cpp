#include "formulas/payback_result.h"

#include <limits>
#include <string>

#include "values/number_format.h"

namespace formulas {

namespace {

std::string amount(double v, const char* picture = "@B 999,999,999.99") {
    return values::transform(v, picture);
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace

Figures figures_of(const PaybackResult& r) {
    const std::string loan = amount(r.amount);
    const std::string rate = values::ltrim(values::str(r.rate, 5, 2)) + " %";
    const std::string payment = amount(r.payment);
    const std::string paid = amount(r.total_paid);
    Figure interest{.key = "interest_paid",
                    .label = "Total interest paid",
                    .kind = Kind::money,
                    .value = kNoValue};
    Figure term{.key = "term", .label = "Paid back in", .kind = Kind::periods, .value = kNoValue};
    if (!r.too_long) {
        const std::string due = amount(r.interest_paid);
        const std::string back = "Loan will be paid back in Approx. " +
                                 values::ltrim(values::str(r.term, 12, 2)) + " Periods ";
        interest.value = r.interest_paid;
        interest.screen = {18, 7, "Total Interest Paid  $ " + due};
        interest.page = {21, 7, "Total Interest Paid $ " + due};
        term.value = r.term;
        term.screen = {20, 7, back};
        term.page = {23, 7, back};
    }
    return {
        {.kind = Kind::money,
         .value = r.amount,
         .screen = {7, 10, "Loan Amount ─────────> $ " + loan},
         .page = {7, 10, "Loan Amount -------> $ " + loan}},
        {.kind = Kind::percent,
         .value = r.rate,
         .screen = {8, 10, "Interest Rate ───────>   " + rate},
         .page = {8, 10, "Interest Rate ----->   " + rate}},
        {.kind = Kind::money,
         .value = r.payment,
         .screen = {9, 10, "Periodic Payment ────> $ " + payment},
         .page = {9, 10, "Periodic Payment --> $ " + payment}},
        {.key = "total_paid",
         .label = "Estimated total paid",
         .kind = Kind::money,
         .value = r.total_paid,
         .screen = {16, 7,
                    "Estimated Total Paid $ " + paid + " Using Pmts. of $ " +
                        amount(r.payment, "@B 9,999,999.99")},
         .page = {19, 7, "Estimated Total Paid $ " + paid + " Using Pmts. of $ " + payment}},
        interest,
        term,
        {.key = "first", .label = "First payment date", .kind = Kind::date, .value = r.first},
    };
}

}  // namespace formulas
