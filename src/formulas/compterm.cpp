/*
 * Prices one loan at each standard term and sets the totals beside those of a chosen payback. The
 * loan is taken by value, so its term can be overwritten, first with the payback and then with
 * each standard term.
 */
#include "formulas/compterm.h"

#include "formulas/loan_steps.h"
#include "formulas/loan_terms.h"
#include "values/number_format.h"

namespace formulas {

values::Table COMPTERM(double amount, double rate, double payback, double payment) {
    return COMPTERM(Loan{.amount = amount, .rate = rate}, payback, payment);
}

values::Table COMPTERM(Loan loan, double payback, double payment) {
    const double amount = loan.amount;
    loan.term = payback;
    const double payback_total = payment_figures(loan).totals.total_paid;
    values::Table table;
    for (int years : kComparedYears) {
        // Years become payments: 15 years at 12 a year is a term of 180.
        loan.term = static_cast<double>(loan.per_year) * years;
        const LoanTotals term = payment_figures(loan).totals;
        // The fifth cell uses the caller's payment, but the last subtracts the payback total from
        // payment_figures, so the two can rest on different payments.
        table.push_back({values::str(years, 4, 0), amount, term.interest_paid,
                         term.interest_paid + amount, payment * payback,
                         term.total_paid - payback_total});
    }
    return table;
}

std::vector<std::string> compterm_headings(double rate_percent) {
    return {"  Term (Yrs.)",
            "   Loan Amt.",
            " " + values::ltrim(values::str(rate_percent, 5, 2)) + "% Interest",
            "   Total Amount",
            " What You Paid",
            "   Difference"};
}

}  // namespace formulas
