#pragma once

// The input cells of a workbook beyond the result's own inputs: the loan's
// terms, how it is repaid and its rates; and the cell format of an item.

#include "cli/result.h"
#include "cli/sheet_terms.h"
#include "writers/loan_sheet.h"

namespace cli {

// The cells of the loan's terms beyond its payments a year, after its
// inputs: the compounding periods of its rate, which the reader may change,
// and for interest by the day the day it runs from.
void add_terms(const formulas::Loan& terms, writers::LoanSheet& sheet);

// The cells of how the loan is repaid and of its rates: equal principal;
// each rate change, its payment and its rate, and the level payment a change
// re-amortises to (that of the balance then left over the payments then
// left, after any interest alone; a residual still owed, paid in arrears);
// an odd first period's funding date, whole periods and odd days.
void add_repayment_terms(const Terms& terms, writers::LoanSheet& sheet);

// The cell format of an item of the kind.
writers::SheetFormat format_of(Kind kind);

}  // namespace cli
