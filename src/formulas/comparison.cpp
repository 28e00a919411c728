/*
 * Builds a payment grid and its headings from steps spread around a base amount and a base rate.
 * Grid columns and headings both follow the order of the rates, so the same rates must be passed
 * to each for a heading to stand over its own column.
 */
#include "formulas/comparison.h"

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "values/number_format.h"

namespace formulas {

ComparisonSteps comparison_steps(double base, double range) {
    ComparisonSteps steps{};
    for (int k = 0; k < 9; ++k) {
        const int d = k - 4;
        double v = base + d * range;
        // Only steps below the base are raised to 0: base 10 with range 5 starts -10, -5, 0, and
        // the first two become 0. A negative base stays as given.
        if (d < 0 && v < 0) v = 0;
        steps[static_cast<std::size_t>(k)] = v;
    }
    return steps;
}

values::Table comparison_grid(const ComparisonSteps& amounts, const ComparisonSteps& rates,
                              double TERM) {
    // The monthly loan's level payment is PMTAMT's.
    return comparison_grid(amounts, rates, Loan{.term = TERM});
}

values::Table comparison_grid(const ComparisonSteps& amounts, const ComparisonSteps& rates,
                              const Loan& loan) {
    // A working copy: amount and rate are overwritten for each cell, while the other terms carry
    // over unchanged.
    Loan at = loan;
    values::Table grid;
    grid.reserve(amounts.size());
    for (double amount : amounts) {
        values::Row row;
        row.reserve(rates.size() + 1);
        row.emplace_back(amount);
        for (double rate : rates) {
            at.amount = amount;
            at.rate = rate / 100;
            // Zero is tested first, so the engine is not called for these cells.
            row.emplace_back(amount == 0 || rate == 0 ? 0.0 : level_payment(at));
        }
        grid.push_back(std::move(row));
    }
    return grid;
}

std::vector<std::string> comparison_headings(const ComparisonSteps& rates) {
    std::vector<std::string> headings{"    Loan Amount "};
    for (double rate : rates)
        headings.push_back(std::string(7, ' ') + values::ltrim(values::str(rate, 5, 2)) + " %");
    return headings;
}

}  // namespace formulas
