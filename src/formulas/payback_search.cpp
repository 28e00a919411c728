#include "formulas/payback_search.h"

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"

namespace formulas {

int payback_search(double amount, double rate, double payment,
                   const std::function<void(int term)>& progress) {
    return payback_search(Loan{.amount = amount, .rate = rate, .term = 1}, payment, progress);
}

int payback_search(Loan loan, double payment, const std::function<void(int term)>& progress) {
    loan.term = 1;
    for (;;) {
        if (level_payment(loan) <= payment) return static_cast<int>(loan.term);
        ++loan.term;
        const int term = static_cast<int>(loan.term);
        if (term >= kPaybackLimit) return term;
        if (term % kPaybackProgressStep == 0 && progress) progress(term);
    }
}

}  // namespace formulas
