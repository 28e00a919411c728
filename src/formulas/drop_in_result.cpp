/*
 * Turns the result of the drop-in analysis into an ordered list of figures, each with its key,
 * label, kind and unrounded value, plus the text lines that show it. Two local lambdas do the
 * layout: one makes a line or leaves it empty, the other builds a money figure whose text goes on
 * both the screen and the page. In the comparison, the figures without pre-payments start at
 * column 3 and those with them at column 43, on the same rows. With Lines::left_out the list keeps
 * its length, order and values, and no text is formatted.
 */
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

}  // namespace

Figures figures_of(const DropInResult& r, Lines lines) {
    const bool made = lines == Lines::made;
    // `text` is a callable, run at once and only when lines are made, so a caller that wants the
    // values alone pays for no formatting. The default FigureLine has row 0, which means not
    // shown.
    const auto line = [made](int row, int col, const auto& text) {
        return made ? FigureLine{row, col, text()} : FigureLine{};
    };
    // The same text on a screen row and a page line, in the same column.
    const auto side = [&](std::string_view key, std::string_view label, double value, int row,
                          int page, int col, std::string_view text) {
        const FigureLine shown =
            line(row, col, [&] { return std::string(text) + DOLLAR_FMT(value); });
        // The page line copies the finished text, so the two views cannot differ. It needs its own
        // test of `made`: a FigureLine with a page row and empty text would still count as shown.
        return Figure{key,   label, Kind::money,
                      value, shown, made ? FigureLine{page, col, shown.text} : FigureLine{}};
    };
    const DropInFigures& fig = r.figures;
    const std::string payment = made ? DOLLAR_FMT(r.payment) : "";
    const std::string amount = made ? DOLLAR_FMT(r.amount) : "";
    constexpr std::string_view back = "Loan Paid Back in -> ";
    Figure saved{.key = "periods_saved",
                 .label = "Paid back earlier by",
                 .kind = Kind::periods,
                 .value = fig.periods_saved};
    Figure saving{.key = "interest_saved",
                  .label = "Interest saved",
                  .kind = Kind::money,
                  .value = fig.interest_saved};
    Figure applied{.key = "prepayments",
                   .label = "Prepayments applied",
                   .kind = Kind::periods,
                   .value = fig.prepayments};
    // Only the lines hang on this test. When it fails, the three figures stay in the list with
    // their values and their page lines keep row 0.
    if (fig.earlier()) {
        saved.page = line(33, 43, [&] {
            return "* Payback " + number(fig.periods_saved, 12) + " Periods Earlier";
        });
        saving.page = line(34, 43, [&] {
            return "* Saving $ " + DOLLAR_FMT(fig.interest_saved) + " In Interest";
        });
        applied.page = line(36, 3, [&] {
            return "+ Actual applied to principle was : " + number(fig.prepayments, 12) +
                   " Periods" + " For Total of $ " + DOLLAR_FMT(fig.prepaid);
        });
    }
    return {
        {.key = "payment",
         .label = "Scheduled payment",
         .kind = Kind::money,
         .value = r.payment,
         .screen = line(5, 3,
                        [&] {
                            return "Scheduled P & I Payment of $ " + payment + " on Loan of $ " +
                                   amount + " at " + number(r.rate, 5) + " %";
                        }),
         .page = line(16, 5,
                      [&] {
                          // Only the right side is trimmed here, so the padding of the 5-wide
                          // field stays: a rate of 8.5 gives two blanks before "8.50", where the
                          // screen line has one.
                          return "Scheduled P & I Payment of $ " + payment + " on Loan of $ " +
                                 amount + " at " + values::rtrim(values::str(r.rate, 5, 2)) + " %";
                      })},
        side("total_paid_without", "Total payments without", fig.total_without, 14, 27, 3,
             "Total Payments $ "),
        side("interest_without", "Total interest without", fig.interest_without, 16, 29, 3,
             "Total Interest Pd. $ "),
        {.key = "periods_without",
         .label = "Paid back without in",
         .kind = Kind::periods,
         .value = fig.periods_without,
         .page = line(
             31, 3,
             [&] { return std::string(back) + number(fig.periods_without, 12) + " Periods"; })},
        side("total_paid_with", "Total payments with", fig.total_with, 14, 27, 43,
             "Total Payments $ "),
        side("interest_with", "Total interest with", fig.interest_with, 16, 29, 43,
             "Total Interest Pd. $ "),
        {.key = "periods_with",
         .label = "Paid back with in",
         .kind = Kind::periods,
         .value = fig.periods_with,
         .page =
             line(31, 43,
                  [&] { return std::string(back) + number(fig.periods_with, 12) + " Periods"; })},
        saved,
        saving,
        applied,
        {.key = "prepaid", .label = "Total prepaid", .kind = Kind::money, .value = fig.prepaid},
    };
}

}  // namespace formulas
