/*
 * Turns a payment result into an ordered list of figures, each pairing a raw value with the ruled
 * text that shows it. One flag, set from the caller's choice of lines, decides both whether that
 * text is built and whether the four loan inputs are listed ahead of the three results.
 */
#include "formulas/payment_result.h"

#include <string>

#include "values/number_format.h"

namespace formulas {

namespace {

std::string money(double v) {
    return values::ltrim(values::transform(v, "@B ##,###,###,###.##"));
}

}  // namespace

Figures figures_of(const PaymentResult& r, Lines lines) {
    const bool made = lines == Lines::made;
    // `value` is a callable, not a string, so no number is formatted unless lines are made;
    // otherwise the figure carries an empty RuledLines.
    const auto line = [made](int row, int page, std::string_view label, const auto& value) {
        return made ? ruled(row, page, 10, label, value()) : RuledLines{};
    };
    Figures out;
    // Four inputs plus three results, or the results alone; keep in step with the pushes below.
    out.reserve(made ? 7 : 3);
    // The loan as given: lines of the screen alone, which the command line
    // lists among its inputs.
    if (made) {
        out.push_back(ruled_figure({}, {}, Kind::money, r.amount,
                                   line(7, 7, "Loan Amount ─────────> $ ", [&] { return money(r.amount); })));
        out.push_back(ruled_figure({}, {}, Kind::percent, r.rate,
                                   line(8, 9, "Interest Rate ───────>   ", [&] {
                                       // The rate is already in percent, so it is not scaled here.
                                       return values::ltrim(values::str(r.rate, 5, 2)) + " %";
                                   })));
        out.push_back(ruled_figure({}, {}, Kind::periods, r.term,
                                   line(9, 11, "Term of Loan ────────>   ", [&] {
                                       return values::ltrim(values::str(r.term, 6, 2)) + " Periods";
                                   })));
        out.push_back(ruled_figure(
            {}, {}, Kind::date, r.first,
            line(10, 13, "First Payment Date ──>   ", [&] { return r.first.to_string(); })));
    }
    // From here the figures have names and are listed in either mode.
    out.push_back(ruled_figure("payment", "Periodic payment", Kind::money, r.payment,
                               line(16, 19, "Periodic Payment ───> $ ", [&] { return money(r.payment); })));
    out.push_back(ruled_figure(
        "interest_paid", "Interest paid", Kind::money, r.interest_paid,
        line(18, 21, "Interest Paid ──────> $ ", [&] { return money(r.interest_paid); })));
    out.push_back(ruled_figure("total_paid", "Total amount paid", Kind::money, r.total_paid,
                               line(20, 23, "Total Amount Paid ──> $ ", [&] { return money(r.total_paid); })));
    return out;
}

}  // namespace formulas
