#pragma once

#include "shell/app.h"

namespace loan {

// The payment calculation screen: the periodic payment of a loan, its totals,
// and its amortization schedule to view, print, file or export.
void PAYMENT(shell::App& app);

}  // namespace loan
