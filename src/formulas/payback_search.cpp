/*
 * Finds how many payments a given payment needs by lengthening the term until the level payment
 * fits, and scales the limits and the warning to the payments a year.
 */
#include "formulas/payback_search.h"

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"

namespace formulas {

int payback_search(double amount, double rate, double payment,
                   const std::function<void(int term)>& progress) {
    return payback_search(Loan{.amount = amount, .rate = rate, .term = 1}, payment, progress);
}

// `loan` is a copy, so the caller's term stays as it was.
int payback_search(Loan loan, double payment, const std::function<void(int term)>& progress) {
    const int limit = payback_limit(loan.per_year);
    loan.term = 1;
    for (;;) {
        if (level_payment(loan) <= payment) return static_cast<int>(loan.term);
        ++loan.term;
        const int term = static_cast<int>(loan.term);
        // At 12 payments a year, 659 is the last term tested; 660 is returned untested.
        if (term >= limit) return term;
        if (term % kPaybackProgressStep == 0 && progress) progress(term);
    }
}

// 660 / 12 is 55 years, so 26 payments a year give 1,430.
int payback_limit(int per_year) { return kPaybackLimit / 12 * per_year; }

int long_payback(int per_year) { return kLongPayback / 12 * per_year; }

std::string long_payback_warning(int per_year) {
    if (per_year == 12) return kLongPaybackWarning;
    return "Loan Payback in Excess of " + std::to_string(long_payback(per_year)) +
           " periods (50 Years)";
}

}  // namespace formulas
