#pragma once

#include <string>
#include <vector>

#include "cli/result.h"
#include "writers/loan_sheet.h"

namespace cli {

// The spreadsheet of a result: its inputs as plain cells, its figures as
// formulas over them, and its schedule or grid row by row as the program
// computes it. A result without a schedule or grid is refused with
// UsageError.
writers::LoanSheet spreadsheet_of(const Result& result);

// The xlsx workbook of it (--format xlsx): a workbook that recalculates, the
// inputs in labelled cells, the figures and the table row by row as formulas
// over them, each stored with the value the program computed.
std::string xlsx_of(const Result& result);

// The number of the input or figure `key` of a result.
double number_item(const Result& result, const std::string& key);

// The nine rates of a comparison grid, in percent, lowest first.
std::vector<double> grid_rates(const Result& result);

// The filled rows of a table, cell by cell.
values::Table rows_of(const values::TableView& view);

}  // namespace cli
