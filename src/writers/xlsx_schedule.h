#pragma once

#include "writers/loan_sheet.h"
#include "writers/xlsx_cells.h"

// The schedule of a workbook: its rows as formulas over the items, each
// stored with the program's value, blank past the end of the loan, and the
// totals under them.
namespace writers::xlsx {

// The columns of a schedule: the program's seven, the payment of each row
// and its annual rate, then the extra principal of a drop-in plan and the
// same loan without its extra payments, where the sheet has them; -1 where
// it has not.
struct Columns {
    int number = 0, date = 1, balance = 2, principal = 3, interest = 4, accrued = 5, end = 6,
        payment = 7, rate = 8;
    int extra = -1, balance_without = -1, interest_without = -1;
    int count = 9;

    explicit Columns(const LoanSheet& sheet) {
        if (sheet.drop_ins || sheet.extras) extra = count++;
        if (!sheet.without.empty()) {
            balance_without = count++;
            interest_without = count++;
        }
    }
};


// The rows the sheet has for its schedule: as many as it asks for, and never
// fewer than the program's.
int sheet_rows(const LoanSheet& sheet);

// What the figures may name of a schedule of n rows from the sheet's row 2.
void add_schedule_names(int n, const Columns& cols, Names& names);

// The headings, the rows and the totals of the schedule.
void write_schedule(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                    const Columns& cols);

}  // namespace writers::xlsx
