#pragma once

#include <optional>
#include <string>
#include <vector>

#include "values/schedule.h"

#include "cli/options.h"
#include "cli/result.h"
#include "formulas/cents_schedule.h"
#include "formulas/loan_terms.h"

// Extra principal payments as options of the subcommands with a schedule:
// an amount with every payment from one on, every so many payments, and
// one-off amounts at a payment or a date. Each is taken from the balance
// after the row's principal and never below 0; the payment stays and the
// loan is paid off sooner.
namespace cli {

struct ExtraInput {
    std::optional<double> amount;  // --extra
    std::optional<double> from;    // --extra-from; absent: 1
    std::optional<double> every;   // --extra-every; absent: 1
    std::vector<std::string> on;   // --extra-on WHEN:AMOUNT, in the order given
    bool named = false;            // a batch has a column of one of them
};

void declare_extras(Options& o, ExtraInput& target);

// Whether any of them is given (an --extra of 0 counts: the figures are
// there, as a batch's column asks).
bool extras_given(const ExtraInput& extras);

// The extra payments of `extras` set on `loan` (its term and first date
// already set), which then pays off as a lender's schedule does. Throws
// UsageError, naming both options, for --extra-from or --extra-every without
// --extra, and for a payment or a date outside the loan's schedule.
void apply_extras(const ExtraInput& extras, formulas::Loan& loan);

// A loan's schedule with its extra payments, in the loan's rounding, and
// what they came to against the same loan without them.
struct ExtraOutcome {
    bool cents = false;
    formulas::CentsSchedule cents_rows{};  // in cents
    values::Schedule plain_rows{};         // unrounded
    std::vector<double> by_row{};          // each row's extra, by payment number from 1
    double interest = 0;                   // the interest the schedule pays
    double interest_without = 0;           // and the same loan's without the extras
    double extra_paid = 0;
    double payments = 0;                   // the rows until the loan is paid off
    double final_payment = 0;              // the last row's payment (in cents)
    formulas::Loan loan{};                 // the loan, its extras applied

    // The balance after k payments (the amount before the first, 0 once the
    // loan is paid off).
    double balance_after(long k) const;
};

// The schedule of `loan` (amount, rate, term, first date and rounding set)
// with the extra payments of `extras` (apply_extras' refusals).
ExtraOutcome extra_outcome(formulas::Loan loan, const ExtraInput& extras);

// `inputs` and after them the inputs that say the extra payments.
std::vector<Item> with_extra_inputs(std::vector<Item> inputs, const ExtraInput& extras);

// The figures a schedule with extras adds: the payments made, the extra
// principal paid and the interest saved.
std::vector<Item> extra_figures(const ExtraOutcome& outcome);

// Its schedule as a result table under `headings`: the columns of the
// rounding's schedule, then each row's extra payment.
ResultTable extra_table(const ExtraOutcome& outcome, std::vector<std::string> headings);

}  // namespace cli
