#include "formulas/drop_in_result.h"

#include <string>

#include "formulas/formulas.h"
#include "values/number_format.h"

namespace formulas {

namespace {

// A number in a field of `width` with `decimals` decimals, leading blanks removed.
std::string number(double v, int width, int decimals = 2) {
    return values::ltrim(values::str(v, width, decimals));
}

// The same text on a screen row and a page line, in the same column.
Figure side(std::string_view key, std::string_view label, double value, int row, int line,
            int col, const std::string& text) {
    return {key, label, Kind::money, value, {row, col, text}, {line, col, text}};
}

}  // namespace

Figures figures_of(const DropInResult& r) {
    const DropInFigures& fig = r.figures;
    const std::string payment = DOLLAR_FMT(r.payment);
    const std::string amount = DOLLAR_FMT(r.amount);
    const std::string back = "Loan Paid Back in -> ";
    Figure saved{.key = "periods_saved", .label = "Paid back earlier by", .kind = Kind::periods,
                 .value = fig.periods_saved};
    Figure saving{.key = "interest_saved", .label = "Interest saved", .kind = Kind::money,
                  .value = fig.interest_saved};
    Figure applied{.key = "prepayments", .label = "Prepayments applied", .kind = Kind::periods,
                   .value = fig.prepayments};
    if (fig.earlier()) {
        saved.page = {33, 43, "* Payback " + number(fig.periods_saved, 12) + " Periods Earlier"};
        saving.page = {34, 43, "* Saving $ " + DOLLAR_FMT(fig.interest_saved) + " In Interest"};
        applied.page = {36, 3,
                        "+ Actual applied to principle was : " + number(fig.prepayments, 12) +
                            " Periods" + " For Total of $ " + DOLLAR_FMT(fig.prepaid)};
    }
    return {
        {.key = "payment",
         .label = "Scheduled payment",
         .kind = Kind::money,
         .value = r.payment,
         .screen = {5, 3,
                    "Scheduled P & I Payment of $ " + payment + " on Loan of $ " + amount +
                        " at " + number(r.rate, 5) + " %"},
         .page = {16, 5,
                  "Scheduled P & I Payment of $ " + payment + " on Loan of $ " + amount + " at " +
                      values::rtrim(values::str(r.rate, 5, 2)) + " %"}},
        side("total_paid_without", "Total payments without", fig.total_without, 14, 27, 3,
             "Total Payments $ " + DOLLAR_FMT(fig.total_without)),
        side("interest_without", "Total interest without", fig.interest_without, 16, 29, 3,
             "Total Interest Pd. $ " + DOLLAR_FMT(fig.interest_without)),
        {.key = "periods_without",
         .label = "Paid back without in",
         .kind = Kind::periods,
         .value = fig.periods_without,
         .page = {31, 3, back + number(fig.periods_without, 12) + " Periods"}},
        side("total_paid_with", "Total payments with", fig.total_with, 14, 27, 43,
             "Total Payments $ " + DOLLAR_FMT(fig.total_with)),
        side("interest_with", "Total interest with", fig.interest_with, 16, 29, 43,
             "Total Interest Pd. $ " + DOLLAR_FMT(fig.interest_with)),
        {.key = "periods_with",
         .label = "Paid back with in",
         .kind = Kind::periods,
         .value = fig.periods_with,
         .page = {31, 43, back + number(fig.periods_with, 12) + " Periods"}},
        saved,
        saving,
        applied,
        {.key = "prepaid", .label = "Total prepaid", .kind = Kind::money, .value = fig.prepaid},
    };
}

}  // namespace formulas
