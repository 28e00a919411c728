/*
 * Works out, with the schedule's own functions, the rows and payments kept beside a workbook's
 * schedule. rows_without runs the loan again stripped of its extras, and levels_in_force walks
 * rows already made; spreadsheet_of uses it on both sets.
 */
#include "cli/sheet_rows.h"

#include <algorithm>
#include <cmath>

#include "cli/schedule_table.h"
#include "cli/spreadsheet.h"
#include "formulas/cents_schedule.h"
#include "formulas/formulas.h"
#include "formulas/schedule_engine.h"

namespace cli {

std::vector<double> levels_in_force(const formulas::Loan& loan, const values::Table& rows,
                                    double payment, bool cents) {
    std::vector<double> levels;
    // An empty result means that no change resets the payment.
    if (loan.rate_changes.empty() || loan.keep_payment ||
        loan.method == formulas::Method::equal_principal)
        return levels;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const long at = static_cast<long>(k) + 1;
        const auto change = std::find_if(loan.rate_changes.begin(), loan.rate_changes.end(),
                                         [&](const formulas::RateChange& c) { return c.at == at; });
        // With a change at payment 13, rows 1 to 12 keep the old payment and row 13 starts the new
        // one. A change at payment 1 leaves the given payment standing.
        if (at > 1 && change != loan.rate_changes.end()) {
            formulas::Loan left = formulas::loan_after_rate_change(loan, *change, at);
            // Column 2 is the row's balance.
            left.amount = std::get<double>(rows[k][2]);
            payment = cents ? formulas::in_units(formulas::payment_in_cents(left))
                            : formulas::level_payment(left);
        }
        levels.push_back(payment);
    }
    return levels;
}

values::Table rows_without(formulas::Loan loan, bool cents) {
    loan.extras.clear();
    loan.payment.reset();
    if (cents) {
        loan.rounding = formulas::Rounding::cents;
        // A term of 360.5 runs as 360.
        loan.term = std::floor(loan.term);
        return formulas::cents_table(formulas::cents_schedule(loan), true);
    }
    values::Schedule rows;
    formulas::plain_schedule_into(rows, loan);
    return rows_of(schedule_table(std::move(rows), {}, {}).view());
}

}  // namespace cli
