// `pelverin compare`: the loan comparison table's grid of payments.
#include <memory>

#include "cli/loan_field.h"
#include "cli/plain.h"
#include "cli/subcommand.h"
#include "formulas/comparison.h"

namespace cli {

namespace {

struct CompareInput {
    double amount = 0;        // PV_AMT
    double amount_range = 0;  // pv_rng
    double rate = 0;          // INT_RATE, in percent
    double rate_range = 0;    // int_rng
    double term = 0;          // TERM
};

Result compare(const CompareInput& in) {
    const formulas::ComparisonSteps rates = formulas::comparison_steps(in.rate, in.rate_range);
    ResultTable grid{
        .key = "grid",
        .columns = {{"amount", "Loan Amount", Kind::money}},
        .rows = formulas::comparison_grid(formulas::comparison_steps(in.amount, in.amount_range),
                                          rates, in.term),
        .headings = formulas::comparison_headings(rates),
        .TERM = in.term,
        .grid = true,
        .across_key = "rate",
        .cell_key = "payment",
    };
    // A column per rate, named by the rate itself (a heading shows asterisks
    // for a rate of 100 or more).
    for (double rate : rates) {
        const std::string key = plain(rate, Kind::percent);
        grid.columns.push_back({key, key + " %", Kind::money});
    }
    Result r{.command = "compare",
             .inputs = {input(kAmountField, in.amount),
                        {"amount_range", "Amount range (+/-)", in.amount_range, Kind::money},
                        input(kRateField, in.rate),
                        {"rate_range", "Rate range (+/-)", in.rate_range, Kind::percent},
                        input(kTermField, in.term)}};
    r.tables.push_back(std::move(grid));
    return r;
}

}  // namespace

Compute declare_compare(Options& o, const Context&) {
    auto in = std::make_shared<CompareInput>();
    o.number("--amount", "A", "the base loan amount", formulas::kAmountRule, in->amount);
    o.number("--amount-range", "D", "the step between amounts (default: 0)",
             formulas::kAmountRangeRule, in->amount_range, 0.0);
    o.number("--rate", "R", "the base annual interest rate in percent", formulas::kRateRule,
             in->rate);
    o.number("--rate-range", "E", "the step between rates (default: 0)", formulas::kRateRangeRule,
             in->rate_range, 0.0);
    o.number(kTermField, in->term);
    return [in](bool) { return compare(*in); };
}

}  // namespace cli
