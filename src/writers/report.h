#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "writers/print_channel.h"
#include "values/table_view.h"

namespace writers {

// The left offset of the report columns: 2 for a text file, 5 for the printer.
inline constexpr int kFileOffset = 2;
inline constexpr int kPrinterOffset = 5;

// The amortization schedule (rows of seven cells: payment-number text, date,
// balance, principal, current interest, accrued interest, ending balance) as
// pages of 52 rows on lines 4 to 55 under the heading block of lines 1 to 3.
// Leaves the channel after the last text written; the caller ejects.
void write_schedule_report(PrintChannel& out, values::TableView table, int offset);

// The loan comparison grid (rows of ten numbers: amount, then the payments at
// nine rates) as one page: the title with the term, the headings (their texts
// trimmed and cut), 110 hyphens, one line per row from line 5.
void write_comparison_report(PrintChannel& out, values::TableView table,
                             const std::vector<std::string>& headings, double TERM, int offset);

// The whole byte stream PRTOUT sends for `dest`: "F" (text file) has offset 2
// and no control strings; any other destination is the printer, with
// `prcode1s` at line 0, column 0, offset 5, and `prcode1r` right after the
// last text. Fewer than 8 headings give the schedule report, 8 or more the
// comparison report. The stream ends with the page eject.
std::string report_bytes(values::TableView table, const std::vector<std::string>& headings,
                         std::string_view dest, std::string_view prcode1s,
                         std::string_view prcode1r, double TERM);

}  // namespace writers
