#pragma once

#include <string>
#include <vector>

#include "values/value.h"

namespace formulas {

// The standard terms, in years, that the term comparison sets beside a payback.
inline constexpr int kComparedYears[] = {1, 5, 10, 15, 20, 25, 30};

// The term comparison table: one row per standard term of y years (n = 12 y
// periods), six cells: y as a 4-character right-aligned text, the amount, the
// interest over n periods, the total paid over n periods, `payment` times
// `payback` (what the chosen payment costs), and the total over n periods less
// the total of level payments over the payback term. `rate` is the annual rate
// as a fraction, `payback` a count of periods.
values::Table COMPTERM(double amount, double rate, double payback, double payment);

// The same for a loan of other terms (`loan`, its term not read): n = y x its
// payments a year, each total what its payment_figures give.
struct Loan;
values::Table COMPTERM(Loan loan, double payback, double payment);

// The headings of the term comparison table; the third names the annual rate,
// given in percent.
std::vector<std::string> compterm_headings(double rate_percent);

}  // namespace formulas
