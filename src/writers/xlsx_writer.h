#pragma once

#include <string>

#include "writers/loan_sheet.h"

namespace writers {

// The bytes of an Office Open XML workbook (xlsx) of one sheet: the table of
// `sheet` with a bold, frozen heading row, and its labelled inputs and figures
// to the right of it. Every figure and table cell is a formula over the input
// cells, stored with the value the program computed, so that a reader that
// does not recalculate shows the program's numbers and one that does follows
// a changed input. Money shows as #,##0.00 and dates as dates; the columns are
// as wide as what they hold. Throws std::runtime_error when the workbook
// cannot be made.
std::string xlsx_bytes(const LoanSheet& sheet);

}  // namespace writers
