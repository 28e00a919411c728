#pragma once

#include "shell/app.h"

namespace loan {

// The balance remaining screen: the periodic payment of a loan and the principal
// still owed after a number of payments, with the loan's amortization schedule
// from the first day of this month to view, print, file or export.
void BALANCEK(shell::App& app);

}  // namespace loan
