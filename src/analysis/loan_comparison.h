#pragma once

#include "shell/app.h"

namespace analysis {

// The loan comparison table: the payments of nine loan amounts around a base
// amount against nine rates around a base rate, for one term, to view, print,
// file or export as a worksheet.
void L_COMP(shell::App& app);

}  // namespace analysis
