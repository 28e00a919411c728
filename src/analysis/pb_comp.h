#pragma once

#include "shell/app.h"

namespace analysis {

// The payback comparison screen: how many monthly periods a chosen payment
// takes to pay a loan back, its totals beside those of the standard terms, and
// the amortization schedule for that term to view, print, file or export.
void PB_COMP(shell::App& app);

}  // namespace analysis
