/*
 * Turns a BalanceResult into a list of figures, each holding a raw value and, for all but the
 * date, a line for the screen and one for the page. Texts used by both lines are prepared first,
 * and the small line helper then places them by row and column. When lines are not wanted, the
 * values are still filled in but the texts stay empty.
 */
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

Figures figures_of(const BalanceResult& r, Lines lines) {
    const bool made = lines == Lines::made;
    // ltrim removes the padding that str adds to reach its width: 8.5 in five places is " 8.50"
    // and reads "8.50 %".
    const std::string rate = made ? values::ltrim(values::str(r.rate, 5, 2)) + " %" : "";
    const std::string term = made ? values::ltrim(values::str(r.term, 6, 2)) + " Periods" : "";
    const std::string payments_made = made ? values::ltrim(values::str(r.paid, 4, 0)) : "";
    const std::string payment = made ? money(r.payment) : "";
    // The same count shows differently here: 12 payments read "After 12.00 Payments", while
    // payments_made has no decimals and reads "12".
    const std::string balance = made ? DOLLAR_FMT(r.balance) + " After " +
                                           values::ltrim(values::str(r.paid, 8, 2)) + " Payments"
                                     : "";
    // The text comes as a callable so that its string is built only when lines are wanted;
    // otherwise a default FigureLine is returned and the callable never runs.
    const auto line = [made](int row, int col, const auto& text) {
        return made ? FigureLine{row, col, text()} : FigureLine{};
    };
    // The first four figures repeat the loan as given and leave key and label at their defaults;
    // the three after them set both. Screen and page rows are chosen separately: the inputs take
    // rows 7 to 10 on the screen but every other row, 7 to 13, on the page.
    return {
        {.kind = Kind::money,
         .value = r.amount,
         .screen = line(7, 10, [&] { return "Loan Amount ──────────────> $ " + money(r.amount); }),
         .page =
             line(7, 10, [&] { return "Loan Amount -------------> $ " + DOLLAR_FMT(r.amount); })},
        {.kind = Kind::percent,
         .value = r.rate,
         .screen = line(8, 10, [&] { return "Interest Rate ────────────>  " + rate; }),
         .page = line(9, 10, [&] { return "Interest Rate ----------->   " + rate; })},
        {.kind = Kind::periods,
         .value = r.term,
         .screen = line(9, 10, [&] { return "Term of Loan ─────────────>  " + term; }),
         .page = line(11, 10, [&] { return "Term of Loan ------------>   " + term; })},
        {.kind = Kind::count,
         .value = r.paid,
         .screen = line(10, 10, [&] { return "Number of Payments made ──>  " + payments_made; }),
         .page = line(13, 10, [&] { return "Number of Payments Made ->   " + payments_made; })},
        {.key = "payment",
         .label = "Periodic payment",
         .kind = Kind::money,
         .value = r.payment,
         .screen = line(16, 7, [&] { return "Periodic Payment is  $ " + payment; }),
         .page = line(19, 10, [&] { return "Periodic Payment is ---------> $ " + payment; })},
        {.key = "balance",
         .label = "Principal balance remaining",
         .kind = Kind::money,
         .value = r.balance,
         .screen = line(18, 7, [&] { return "Principle Balance Remaining $ " + balance; }),
         .page = line(21, 10, [&] { return "Principle Balance Remaining -> $ " + balance; })},
        {.key = "first", .label = "First payment date", .kind = Kind::date, .value = r.first},
    };
}

}  // namespace formulas
