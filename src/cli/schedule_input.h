#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/annuity_input.h"
#include "cli/cents_rounding.h"
#include "cli/loan_field.h"
#include "cli/loan_terms.h"
#include "cli/options.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_engine.h"
#include "values/date.h"

namespace cli {

// What the calculators of a schedule take besides their own fields: the loan,
// where its schedule starts, whether it is asked for and how it rounds.
struct ScheduleInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double term = 0;       // TERM, in periods
    values::Date first{};  // FIRST_DTE; a screen without the field takes this month's first day
    bool schedule = false;
    std::size_t rounding = kRoundingNone;
    TermsInput terms{};
    AnnuityInput annuity{};  // payments in advance, a residual (where declared)  // how often it is paid, how its payment is set
};

// The input of a calculator of a schedule with its loan's options declared on
// `o`; the schedule starts on the first day of this month until an option
// says otherwise.
template <class Input>
std::shared_ptr<Input> declare_loan(Options& o, const Context& context,
                                    const LoanField& rate = kRateField) {
    auto in = std::make_shared<Input>();
    in->first = formulas::first_of_month(context.today);
    o.numbers({{kAmountField, in->amount}, {rate, in->rate}});
    o.number(kTermField.option, kTermField.metavar, kTermField.what, formulas::kPaymentsTermRule,
             in->term);
    return in;
}

// The loan of `in` in the rounding `rounding` (a cents loan takes a whole
// term), its terms checked (UsageError).
inline formulas::Loan loan_of(const ScheduleInput& in, std::size_t rounding = kRoundingNone) {
    formulas::Loan loan{
        .amount = in.amount, .rate = in.rate / 100, .term = in.term, .first = in.first};
    if (rounding == kRoundingCents) {
        loan.term = whole_term(in.term);
        loan.rounding = formulas::Rounding::cents;
    }
    apply_terms(in.terms, loan);
    loan.in_advance = in.annuity.in_advance;
    loan.residual = in.annuity.residual.value_or(0);
    return loan;
}

// The schedule of `loan` at the level payment `pmt`, under `headings`.
inline ResultTable loan_schedule_table(formulas::Loan loan, double pmt,
                                       std::vector<std::string> headings) {
    loan.payment = pmt;
    values::Schedule schedule;
    formulas::plain_schedule_into(schedule, loan);
    // A loan paid off before its term ends with its last row.
    schedule.cut_to_filled();
    return schedule_table(std::move(schedule), std::move(headings), row_terms_of(loan));
}

}  // namespace cli
