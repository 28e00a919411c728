#pragma once

#include <string>
#include <vector>

namespace formulas {

// The column headings each calculator gives its amortization schedule, for the
// viewer, the report and the worksheet (the screens and the command line alike).
const std::vector<std::string>& payment_headings();
const std::vector<std::string>& balance_headings();
const std::vector<std::string>& payback_headings();
// The drop-in analysis heads its schedule one way in the viewer and another in
// its printed and filed reports.
const std::vector<std::string>& drop_in_view_headings();
const std::vector<std::string>& drop_in_print_headings();

}  // namespace formulas
