#pragma once

#include <string>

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

}  // namespace writers
