#pragma once

// The formulas of a result's figures, over the cells of its inputs and rows.

#include <map>
#include <string>

#include "cli/sheet_terms.h"

namespace cli {

// The program's arithmetic of each figure, over the cells of the inputs.
using Formulas = std::map<std::string, std::string>;

// The figures of `command` in unrounded arithmetic. Rows that run until the
// loan is paid (accelerated, by the day) pay what they pay.
Formulas figure_formulas(const std::string& command, const Terms& terms);

// The same in whole cents (--rounding cents): the level payment rounded to
// the cent at the rate in whole millionths of a percent, the totals what the rows
// pay; those of the loan without extra payments what its rows beside them
// pay. A payback's schedule runs over the term its search finds, and is paid
// back in as many rows as it has.
Formulas cents_formulas(const std::string& command, const Terms& terms);

}  // namespace cli
