#pragma once

#include <string>

#include "cli/result.h"
#include "writers/loan_sheet.h"

namespace cli {

// The spreadsheet of a result: its inputs as plain cells, its figures as
// formulas over them, and its schedule or grid row by row as the program
// computes it. A result without a schedule or grid is refused with
// UsageError.
output::LoanSheet spreadsheet_of(const Result& result);

// The xlsx workbook of it.
std::string xlsx_of(const Result& result);

}  // namespace cli
