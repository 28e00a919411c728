#pragma once

#include <string>
#include <utility>
#include <vector>

// Spreadsheet formula texts for the loan's tables: cell names and the
// schedule's date rule, in the notation every spreadsheet reads (A1 names,
// English function names, commas between arguments).
namespace writers {

// "B7", or "$B$7" when `absolute`; row and column from 0.
std::string cell_name(int row, int col, bool absolute = false);

// The payment date after the one in cell `prev`, by the schedule's date rule:
// the previous date plus the days of its month, except that a day of January
// goes no further than the end of February; and a day added back in March
// after a January 29 that February had to shorten. `before_prev` is the cell
// of the date before `prev` (empty for the second row, which has none).
std::string next_date_formula(const std::string& prev, const std::string& before_prev);

// The date one period of `per_year` payments a year before the date in
// `first`.
std::string period_before_formula(const std::string& first, const std::string& per_year);

// The annual rate of the payment whose number is `number`: the rate of each
// change (at, rate) that the payment is the one of, the first that is, else
// `before` (the rate of the payment before it).
std::string changed_rate(const std::string& number,
                         const std::vector<std::pair<std::string, std::string>>& changes,
                         const std::string& before);

// The first period from the funding date in `funded` to the first payment in
// `first`, for `per_year` payments a year (a cell, or "12"): the whole
// periods counted back from the first payment, and the odd days before them
// as a fraction of a period (/ 30 a month of a period, / 15 twice a month,
// / 14 or / 7 every 2 weeks or every week); `whole` is the cell of the
// former.
std::string first_whole_formula(const std::string& first, const std::string& funded,
                                const std::string& per_year);
std::string first_fraction_formula(const std::string& first, const std::string& funded,
                                   const std::string& per_year, const std::string& whole);

// The first period's interest on 1 of balance at the periodic rate `i`:
// (1 + f i)(1 + i)^t - 1, for the cells of t and f.
std::string odd_first_factor(const std::string& i, const std::string& whole,
                             const std::string& fraction);

}  // namespace writers
