#include "formulas/payback_search.h"

#include "formulas/formulas.h"

namespace formulas {

int payback_search(double amount, double rate, double payment,
                   const std::function<void(int term)>& progress) {
    int term = 1;
    for (;;) {
        if (PMTAMT(amount, rate, term) <= payment) return term;
        ++term;
        if (term >= kPaybackLimit) return term;
        if (term % kPaybackProgressStep == 0 && progress) progress(term);
    }
}

}  // namespace formulas
