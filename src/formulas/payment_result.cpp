#include "formulas/payment_result.h"

#include <string>

#include "values/number_format.h"

namespace formulas {

namespace {

std::string money(double v) {
    return values::ltrim(values::transform(v, "@B ##,###,###,###.##"));
}

}  // namespace

Figures figures_of(const PaymentResult& r) {
    const std::string rate = values::ltrim(values::str(r.rate, 5, 2)) + " %";
    const std::string term = values::ltrim(values::str(r.term, 6, 2)) + " Periods";
    return {
        ruled_figure({}, {}, Kind::money, r.amount,
                     ruled(7, 7, 10, "Loan Amount ─────────> $ ", money(r.amount))),
        ruled_figure({}, {}, Kind::percent, r.rate, ruled(8, 9, 10, "Interest Rate ───────>   ", rate)),
        ruled_figure({}, {}, Kind::periods, r.term, ruled(9, 11, 10, "Term of Loan ────────>   ", term)),
        ruled_figure({}, {}, Kind::date, r.first,
                     ruled(10, 13, 10, "First Payment Date ──>   ", r.first.to_string())),
        ruled_figure("payment", "Periodic payment", Kind::money, r.payment,
                     ruled(16, 19, 10, "Periodic Payment ───> $ ", money(r.payment))),
        ruled_figure("interest_paid", "Interest paid", Kind::money, r.interest_paid,
                     ruled(18, 21, 10, "Interest Paid ──────> $ ", money(r.interest_paid))),
        ruled_figure("total_paid", "Total amount paid", Kind::money, r.total_paid,
                     ruled(20, 23, 10, "Total Amount Paid ──> $ ", money(r.total_paid))),
    };
}

}  // namespace formulas
