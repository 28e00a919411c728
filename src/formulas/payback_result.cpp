/*
 * Turns a payback result into an ordered list of figures, each holding a value and, when lines are
 * asked for, its text and position on the screen and on the page. The shared amounts are formatted
 * once at the start, then placed into the lines by small callbacks. Interest and term are prepared
 * ahead of the list because a payback that is too long leaves them without value or text.
 */
#include "formulas/payback_result.h"

#include <limits>
#include <string>

#include "values/number_format.h"

namespace formulas {

namespace {

std::string amount(double v, const char* picture = "@B 999,999,999.99") {
    return values::transform(v, picture);
}

// Not a number marks a figure that has no value, which a 0 could not do, since 0 is a possible
// amount of interest.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace

Figures figures_of(const PaybackResult& r, Lines lines) {
    const bool made = lines == Lines::made;
    const std::string loan = made ? amount(r.amount) : "";
    const std::string rate = made ? values::ltrim(values::str(r.rate, 5, 2)) + " %" : "";
    const std::string payment = made ? amount(r.payment) : "";
    const std::string paid = made ? amount(r.total_paid) : "";
    // The text comes as a callback so that it is put together only when lines are made; otherwise
    // the figure gets an empty FigureLine.
    const auto line = [made](int row, int col, const auto& text) {
        return made ? FigureLine{row, col, text()} : FigureLine{};
    };
    Figure interest{.key = "interest_paid",
                    .label = "Total interest paid",
                    .kind = Kind::money,
                    .value = kNoValue};
    Figure term{.key = "term", .label = "Paid back in", .kind = Kind::periods, .value = kNoValue};
    // Both figures stay in the list when the payback is too long, keeping their key and label, so
    // the list has the same length and order either way.
    if (!r.too_long) {
        const std::string due = made ? amount(r.interest_paid) : "";
        const std::string back = made ? "Loan will be paid back in Approx. " +
                                            values::ltrim(values::str(r.term, 12, 2)) + " Periods "
                                      : "";
        interest.value = r.interest_paid;
        interest.screen = line(18, 7, [&] { return "Total Interest Paid  $ " + due; });
        interest.page = line(21, 7, [&] { return "Total Interest Paid $ " + due; });
        term.value = r.term;
        term.screen = line(20, 7, [&] { return back; });
        term.page = line(23, 7, [&] { return back; });
    }
    // The first three figures share their rows between screen and page; the later lines sit three
    // rows lower on the page, such as 16 on the screen and 19 on the page.
    return {
        {.kind = Kind::money,
         .value = r.amount,
         .screen = line(7, 10, [&] { return "Loan Amount ─────────> $ " + loan; }),
         .page = line(7, 10, [&] { return "Loan Amount -------> $ " + loan; })},
        {.kind = Kind::percent,
         .value = r.rate,
         .screen = line(8, 10, [&] { return "Interest Rate ───────>   " + rate; }),
         .page = line(8, 10, [&] { return "Interest Rate ----->   " + rate; })},
        {.kind = Kind::money,
         .value = r.payment,
         .screen = line(9, 10, [&] { return "Periodic Payment ────> $ " + payment; }),
         .page = line(9, 10, [&] { return "Periodic Payment --> $ " + payment; })},
        {.key = "total_paid",
         .label = "Estimated total paid",
         .kind = Kind::money,
         .value = r.total_paid,
         .screen = line(16, 7,
                        [&] {
                            // The screen line formats the payment again with a shorter picture,
                            // while the page line reuses `payment`.
                            return "Estimated Total Paid $ " + paid + " Using Pmts. of $ " +
                                   amount(r.payment, "@B 9,999,999.99");
                        }),
         .page = line(
             19, 7,
             [&] { return "Estimated Total Paid $ " + paid + " Using Pmts. of $ " + payment; })},
        interest,
        term,
        {.key = "first", .label = "First payment date", .kind = Kind::date, .value = r.first},
    };
}

}  // namespace formulas
