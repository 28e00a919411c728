// `pelverin compare`: the loan comparison table's grid of payments.
#include <memory>

#include "cli/loan_field.h"
#include "cli/loan_terms.h"
#include "cli/plain.h"
#include "cli/subcommand.h"
#include "formulas/comparison.h"
#include "formulas/field_rules.h"
#include "formulas/loan_terms.h"

namespace cli {

namespace {

struct CompareInput {
    double amount = 0;        // PV_AMT
    double amount_range = 0;  // pv_rng
    double rate = 0;          // INT_RATE, in percent
    double rate_range = 0;    // int_rng
    double term = 0;          // TERM
    // How often the loans are paid and how their rates compound (the
    // payments of the other terms are not one payment of the grid's loans).
    TermsInput terms{};
};

Result compare(const CompareInput& in) {
    formulas::Loan loan{.term = in.term};
    apply_terms(in.terms, loan);
    const formulas::ComparisonSteps rates = formulas::comparison_steps(in.rate, in.rate_range);
    ResultTable grid{
        .key = "grid",
        .columns = {{"amount", "Loan Amount", Kind::money}},
        .rows = formulas::comparison_grid(formulas::comparison_steps(in.amount, in.amount_range),
                                          rates, loan),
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
    // The workbook's grid follows how often the loans are paid and how
    // their rates compound (by the day, the payment is the period's).
    r.per_year = loan.per_year;
    if (loan.compounding != formulas::RateCompounding::period &&
        loan.compounding != formulas::RateCompounding::daily)
        r.terms = loan;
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
    o.number(kTermField.option, kTermField.metavar, kTermField.what, formulas::kSolvedTermRule,
             in->term);
    declare_terms(o, in->terms, kPerYearOption | kCompoundingOption);
    return [in](bool) {
        Result r = compare(*in);
        name_terms(*in, r);
        return r;
    };
}

}  // namespace cli
