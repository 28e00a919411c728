#pragma once

#include <string>
#include <vector>

#include "cli/result.h"
#include "formulas/loan_terms.h"

namespace cli {

// The rate of each row of `loan`'s schedule (its changes included), without
// extras.
RowTerms row_terms_of(const formulas::Loan& loan);

// An amortization schedule as a result table, with the headings the screen
// that shows it hands to the report and the worksheet writer, and the rate
// and extra of its rows.
ResultTable schedule_table(values::Schedule rows, std::vector<std::string> headings,
                           RowTerms terms);

}  // namespace cli
