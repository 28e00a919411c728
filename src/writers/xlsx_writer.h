#pragma once

#include <stdexcept>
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
// cannot be made, WorkbookFileError when the system would not let its file be
// written. The library's own error lines are never printed: the caller says
// what went wrong.
std::string xlsx_bytes(const LoanSheet& sheet);

// The workbook's file in its scratch folder (TMPDIR) could not be written,
// for the system's reason `error` (an errno value): a file-size limit (EFBIG),
// which any file of the workbook's size would meet, a full disk.
class WorkbookFileError : public std::runtime_error {
  public:
    WorkbookFileError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

}  // namespace writers
