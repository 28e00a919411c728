#pragma once

// The worked example of doc/new_calculator.md: a lease calculator made the way
// the doc says, in the namespaces its pieces would stand in. The doc's
// snippets are copied from these files (new_calculator_doc_test holds them to
// it), so each compiles; the program itself never offers it.
#include <span>
#include <string_view>

#include "cli/subcommand.h"
#include "formulas/field_rules.h"
#include "formulas/figure.h"
#include "shell/app.h"
#include "shell/screen_table.h"

namespace formulas {

// The residual value the lessee may buy the goods for at the end.
inline constexpr FieldRule kResidualRule{
    .picture = "999999999",
    .high = 99999999,
    .accepts = "a whole number from 0 to 99999999"};

// The payment of a lease of `amount` over `term` periods at the annual rate
// `rate` (a fraction) that leaves `residual` owing at the end.
double lease_payment(double amount, double residual, double rate, double term);

// What the lease calculator shows: the lease it was given (the rate in
// percent) and what it works out.
struct LeaseResult {
    double amount = 0, residual = 0, rate = 0, term = 0;
    double payment = 0, total_paid = 0;
};

// Its figures, on the results screen and the summary page as on the command line.
Figures figures_of(const LeaseResult& r);

}  // namespace formulas

namespace loan {

void LEASE(shell::App& app);

}  // namespace loan

namespace shell {

std::span<const std::string_view> lease_help();

}  // namespace shell

namespace app {

// The table of screens with the lease's row before the quit item.
shell::ScreenTable screens_with_lease();

}  // namespace app

namespace cli {

Compute declare_lease(Options& o, const Context& context);

}  // namespace cli
