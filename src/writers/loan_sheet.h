#pragma once

#include <string>
#include <vector>

#include "values/value.h"

namespace writers {

// How a labelled cell of a spreadsheet shows its value.
enum class SheetFormat {
    money,    // #,##0.00
    percent,  // 8.50 % (the value is in percent)
    count,    // a whole number
    periods,  // 0.00
    date,     // mm/dd/yyyy
};

// One labelled cell beside the table: an input as it was taken (no formula),
// or a figure, whose formula is stored with the value the program computed.
// A formula names the other cells by their keys in braces ("{amount}"), and
// the table's totals as {total_principal}, {total_interest}, {total_extra},
// its last accrued interest as {last_accrued}, its number of rows as {rows},
// the number of rows with an extra payment as {count_extra}, the column of
// end balances as {end_range} and, in whole cents, the last payment as
// {last_paid}.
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
// arithmetic row by row from the items "amount", "rate" (percent), "first"
// and the payment item named by `payment_key`; with `drop_ins` from "extra",
// "start" and "periods" too, in a column of its own.
//
// A comparison grid (`grid` not empty: nine rows of an amount and nine
// payments, under the nine rates of `grid_rates` in percent) takes its
// amounts from "amount" and "amount_range", its rates from "rate" and
// "rate_range", and its term from "term".
struct LoanSheet {
    std::string title;
    std::vector<SheetItem> items{};
    values::Table schedule{};
    std::string payment_key = "payment";
    bool drop_ins = false;
    // The schedule in whole cents (with the payment of each row as an eighth
    // column, "paid"): its rows round as that schedule does.
    bool cents = false;
    values::Table grid{};
    std::vector<double> grid_rates{};
};

}  // namespace writers
