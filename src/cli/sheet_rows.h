#pragma once

// The program's rows a workbook keeps beside its schedule: those of the loan
// without its extra payments, and the level payment in force at each row.

#include <vector>

#include "formulas/loan_terms.h"
#include "values/table_view.h"

namespace cli {

// The level payment in force at each of the program's `rows` where the
// rate changes re-amortise it, as the schedule works it out: the loan's
// payment, then at each change the level payment of the balance then left
// over the payments then left at the new rate.
std::vector<double> levels_in_force(const formulas::Loan& loan, const values::Table& rows,
                                    double payment, bool cents);

// The rows of `loan` without its extra payments, as the program's schedule
// of it in the rounding asked for gives them.
values::Table rows_without(formulas::Loan loan, bool cents);

}  // namespace cli
