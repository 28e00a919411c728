#pragma once

#include <string>
#include <vector>

#include "values/value.h"

namespace writers {

// How a labelled cell of a spreadsheet shows its value.
enum class SheetFormat {
    money,    // dollars and cents
    percent,  // a percentage: the item's value is in percent (8.5), its cell holds 0.085
    count,    // a whole number
    periods,  // 0.00
    date,     // mm/dd/yyyy
    yes_no,   // 1 or 0, shown as "yes" or "no"
};

// One labelled cell beside the table: an input as it was taken (no formula),
// which the reader may change, or a figure, whose formula is stored with the
// value the program computed. Each cell is named after its key with a capital
// ("amount" is Amount), and a formula names the other cells by their keys in
// braces ("{amount}"): a percentage holds a fraction, so a rate reads
// "{rate}/12" a month. The table's totals are {total_principal},
// {total_interest} and {total_extra}, its last accrued interest
// {last_accrued}, its number of rows {rows}, the number of rows with an extra
// payment {count_extra}, the column of end balances {end_range}, and in whole
// cents the last payment {last_paid}; with the loan without its extra
// payments beside it, that loan's interest is {total_interest_without} and
// its number of rows {rows_without}. The rate of the first payment (a rate
// change at it is the loan's rate from the start) is {start_rate}, and the
// column of the rows' payments {paid_range}.
//
// A loan paid in advance has the item "in_advance" (1: its first payment, on
// the funding date, carries no interest), and one owing a residual with its
// last payment the item "residual": the level payment is then the
// spreadsheets' PMT with that type and fv.
struct SheetItem {
    std::string key;
    std::string label;
    values::Value value;
    SheetFormat format;
    std::string formula{};
};

// What a spreadsheet of a loan holds: the labelled inputs and figures, and a
// table that recalculates from them.
//
// An amortization schedule (`schedule` not empty) follows the schedule's
// arithmetic row by row from the items "amount", "rate", "first", "per_year"
// (the payments a year; none: monthly, and {per_year} in a formula is 12), the
// schedule's number of payments named by `term_key` and the payment named by
// `payment_key`; with `drop_ins` from "extra", "start" and "periods" too, in
// a column of its own. It has `rows` rows, at least as many as `schedule`:
// those past the end of the loan stay blank until a changed input makes the
// loan longer.
//
// A comparison grid (`grid` not empty: nine rows of an amount and nine
// payments, under the nine rates of `grid_rates` in percent) takes its
// amounts from "amount" and "amount_range", its rates from "rate" and
// "rate_range", and its term from "term".
struct LoanSheet {
    std::string title;
    std::vector<SheetItem> items{};
    values::Table schedule{};
    int rows = 0;
    std::string payment_key = "payment";
    // The item of the schedule's number of payments.
    std::string term_key = "term";
    bool drop_ins = false;
    // With `extras`, the extra payments of payment and balance in a column
    // of their own: "extra" with every "extra_every"-th payment from
    // "extra_from", and `one_offs` one-off ones, "extra_on_K" with payment
    // "extra_at_K" (K from 1).
    bool extras = false;
    int one_offs = 0;
    // A rate compounded other than by the period has the item "compounding",
    // its compounding periods a year: a period's rate is then
    // (1 + rate / compounding)^(compounding / per_year) - 1. With `daily` a
    // row's interest runs by the day, the first row's from the item
    // "interest_from". With `pays_off` the unrounded rows too pay the loan
    // off in the row whose payment covers its balance and interest, or at the
    // end of the term.
    bool daily = false;
    bool pays_off = false;
    // The schedule in whole cents (with the payment of each row as an eighth
    // column, "paid"): its rows round as that schedule does.
    bool cents = false;
    // Each row's annual rate: the item "rate", changed by `rate_changes`
    // changes, "rate_change_K" from payment "rate_change_at_K" on (K from 1).
    // At each the payment becomes `reamortised`, a formula of the level
    // payment of {row_balance} over {row_payments} payments at {row_rate}
    // (the row's balance, the payments left and its rate), in a column of
    // its own; with `keep_payment` the payment stays instead, and the rows
    // run on to the payoff within `rows`.
    int rate_changes = 0;
    std::string reamortised{};
    bool keep_payment = false;
    // The level payment in force at each of the program's rows, where the
    // rate changes re-amortise it, and at each of the rows without the extra
    // payments.
    std::vector<double> levels{};
    std::vector<double> levels_without{};
    // Equal principal: each row repays the amount / the term's payments
    // (after any interest alone; in whole cents rounded half up, the last
    // row the rest) and pays its interest on top.
    bool equal_principal = false;
    // An odd first period has the items "first_whole" and "first_fraction",
    // its whole periods t and its odd days as a fraction f of a period: the
    // first row's interest is the balance x ((1 + f i)(1 + i)^t - 1).
    // The same loan's schedule without the extra payments, its rows as
    // `schedule`'s, to stand beside it for the figures of that loan (none:
    // not in the sheet).
    values::Table without{};
    values::Table grid{};
    std::vector<double> grid_rates{};
};

}  // namespace writers
