#pragma once

#include <optional>

#include "writers/loan_sheet.h"
#include "writers/xlsx_cells.h"

// The schedule of a workbook: its rows as formulas over the items, each
// stored with the program's value, blank past the end of the loan, and the
// totals under them.
namespace writers::xlsx {

// Whether the payment of the sheet's rows changes at its rate changes.
inline bool reamortises(const LoanSheet& sheet) {
    return sheet.rate_changes > 0 && !sheet.keep_payment && !sheet.equal_principal;
}

// The columns of one schedule from column `first`: the program's seven, the
// payment of each row and its annual rate, then with `extras` the extra
// principal, and with `levels` the level payment in force, which the rate
// changes re-amortise; -1 where it has none.
struct Columns {
    int number, date, balance, principal, interest, accrued, end, payment, rate;
    int extra = -1, level = -1;
    // The column after its last.
    int after;

    Columns(int first, bool extras, bool levels)
        : number(first), date(first + 1), balance(first + 2), principal(first + 3),
          interest(first + 4), accrued(first + 5), end(first + 6), payment(first + 7),
          rate(first + 8), after(first + 9) {
        if (extras) extra = after++;
        if (levels) level = after++;
    }
};

// The schedule's columns from the first, with a column of extra principal
// (0 without extras), and right of them, where the sheet has it, the same
// loan's schedule without its extra payments.
struct Layout {
    Columns with;
    std::optional<Columns> without;
    explicit Layout(const LoanSheet& sheet)
        : with(0, true, reamortises(sheet)),
          without(sheet.without.empty() ? std::nullopt
                                        : std::optional<Columns>(
                                              Columns(with.after, false, reamortises(sheet)))) {}
    // The column after the last of them.
    int after() const { return without ? without->after : with.after; }
};


// The rows the sheet has for its schedule: as many as it asks for, and never
// fewer than the program's.
int sheet_rows(const LoanSheet& sheet);

// What the figures may name of a schedule of n rows from the sheet's row 2.
void add_schedule_names(int n, const Layout& layout, Names& names);

// The rate of the first payment, {start_rate}: a rate change at it is the
// loan's rate from the start.
void add_rate_names(const LoanSheet& sheet, Names& names);

// The headings, the rows and the totals of the schedule.
void write_schedule(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                    const Layout& layout);

}  // namespace writers::xlsx
