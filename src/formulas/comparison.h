#pragma once

#include <array>
#include <string>
#include <vector>

#include "values/value.h"

// The loan comparison grid: payments for nine loan amounts against nine annual
// rates, all for one term. Pure functions, shared by the comparison screen and
// anything else that builds the same grid.
namespace formulas {

// Nine steps around a base value: base + d * range for d = -4 .. +4, lowest
// first. A step below the base that comes out negative is 0; the base is the
// fifth.
using ComparisonSteps = std::array<double, 9>;
ComparisonSteps comparison_steps(double base, double range);

// Nine rows, one per amount (in the order given): the amount, then the unrounded
// monthly payment PMTAMT(amount, rate / 100, TERM) for each rate in percent.
// A zero amount or a zero rate gives a payment of 0.
values::Table comparison_grid(const ComparisonSteps& amounts, const ComparisonSteps& rates,
                              double TERM);

// The same for loans of other terms (`loan`, its term read; its amount and
// rate not): each payment the engine's level_payment, 0 still at a zero
// amount or rate (as the screen's grid has it).
struct Loan;
values::Table comparison_grid(const ComparisonSteps& amounts, const ComparisonSteps& rates,
                              const Loan& loan);

// The ten column headings of the grid: "    Loan Amount ", then for each rate
// seven blanks, the rate with two decimals in five places (asterisks when it
// does not fit) without its leading blanks, and " %".
std::vector<std::string> comparison_headings(const ComparisonSteps& rates);

}  // namespace formulas
