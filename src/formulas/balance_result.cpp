#include "formulas/balance_result.h"

#include <string>

#include "formulas/formulas.h"
#include "values/number_format.h"

namespace formulas {

namespace {

// Left-justified in the picture, the trailing blanks kept.
std::string money(double v) {
    return values::transform(v, "@B 999,999,999.99");
}

}  // namespace

Figures figures_of(const BalanceResult& r) {
    const std::string rate = values::ltrim(values::str(r.rate, 5, 2)) + " %";
    const std::string term = values::ltrim(values::str(r.term, 6, 2)) + " Periods";
    const std::string made = values::ltrim(values::str(r.paid, 4, 0));
    const std::string payment = money(r.payment);
    const std::string balance =
        DOLLAR_FMT(r.balance) + " After " + values::ltrim(values::str(r.paid, 8, 2)) + " Payments";
    return {
        {.kind = Kind::money,
         .value = r.amount,
         .screen = {7, 10, "Loan Amount ──────────────> $ " + money(r.amount)},
         .page = {7, 10, "Loan Amount -------------> $ " + DOLLAR_FMT(r.amount)}},
        {.kind = Kind::percent,
         .value = r.rate,
         .screen = {8, 10, "Interest Rate ────────────>  " + rate},
         .page = {9, 10, "Interest Rate ----------->   " + rate}},
        {.kind = Kind::periods,
         .value = r.term,
         .screen = {9, 10, "Term of Loan ─────────────>  " + term},
         .page = {11, 10, "Term of Loan ------------>   " + term}},
        {.kind = Kind::count,
         .value = r.paid,
         .screen = {10, 10, "Number of Payments made ──>  " + made},
         .page = {13, 10, "Number of Payments Made ->   " + made}},
        {.key = "payment",
         .label = "Periodic payment",
         .kind = Kind::money,
         .value = r.payment,
         .screen = {16, 7, "Periodic Payment is  $ " + payment},
         .page = {19, 10, "Periodic Payment is ---------> $ " + payment}},
        {.key = "balance",
         .label = "Principal balance remaining",
         .kind = Kind::money,
         .value = r.balance,
         .screen = {18, 7, "Principle Balance Remaining $ " + balance},
         .page = {21, 10, "Principle Balance Remaining -> $ " + balance}},
        {.key = "first", .label = "First payment date", .kind = Kind::date, .value = r.first},
    };
}

}  // namespace formulas
