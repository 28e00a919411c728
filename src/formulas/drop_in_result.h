#pragma once

#include "formulas/drop_in_figures.h"
#include "formulas/figure.h"

namespace formulas {

// What the drop-in analysis shows: the loan (the rate in percent), its
// scheduled payment and the comparison without and with the pre-payments.
struct DropInResult {
    double amount = 0, rate = 0, payment = 0;
    DropInFigures figures{};
};

// Its figures, on the results screen and the summary page as on the command
// line. The screen draws the paid-back terms and the saving itself (under
// their numbers, in their own colour); the page has their lines here.
Figures figures_of(const DropInResult& r, Lines lines = Lines::made);

}  // namespace formulas
