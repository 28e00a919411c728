// `pelverin payback`: the payback comparison's figures, its term comparison
// table and the schedule over the payback term.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "cli/annuity_input.h"
#include "cli/cents_rounding.h"
#include "cli/loan_field.h"
#include "cli/loan_terms.h"
#include "cli/schedule_input.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/compterm.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/payback_result.h"
#include "formulas/payback_search.h"
#include "formulas/schedule_engine.h"
#include "formulas/schedule_headings.h"
#include "values/number_format.h"

namespace cli {

namespace {

// The loan (its term the payback's), where its schedule starts (the screen
// takes this month's first day), how it is paid and rounded.
struct PaybackInput : ScheduleInput {
    double payment = 0;  // APPL_PMTS, the payment the user wants to make
    bool compare_terms = false;  // --terms
};

// The terms that a payback's term means something for: the term of a payment
// as often as it is paid, compounded as it is, from the day it was lent.
// (Accelerated payments, equal principal, the interest alone, a balloon and
// rate changes each set the payment otherwise than the one made.)
constexpr unsigned kPaybackTerms = kPerYearOption | kCompoundingOption | kFundedOption;

// The loan of `in` over `term` periods in `rounding`, with its terms (checked:
// UsageError) and its payments in advance and its residual.
formulas::Loan payback_loan(const PaybackInput& in, double term, std::size_t rounding) {
    PaybackInput over = in;
    over.term = term;
    return loan_of(over, rounding);
}

// The same payback in whole cents: the level payment over the payback term
// rounded to the cent, the totals what the rows pay. A payback too long to
// trust has no schedule, and so no final payment.
void in_cents(const PaybackInput& in, double PB_PER, bool too_long, Result& r) {
    if (too_long) {
        r.figures.push_back(final_payment_item());
        return;
    }
    const formulas::Loan cents = payback_loan(in, PB_PER, kRoundingCents);
    const formulas::CentsSchedule s = formulas::cents_schedule(cents);
    refuse_uncovered(in.terms, cents, s.coverage);
    set_figure(r, "total_paid", formulas::in_units(s.amount + s.interest_paid()));
    set_figure(r, "interest_paid", formulas::in_units(s.interest_paid()));
    set_figure(r, "term", static_cast<double>(s.rows.size()));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables.push_back(cents_schedule_table(s, formulas::payback_headings(), cents));
}

ResultTable terms_table(const PaybackInput& in, double PB_PER) {
    const std::vector<std::string> headings = formulas::compterm_headings(in.rate);
    const char* const keys[] = {"years",      "amount",        "interest",
                                "total_paid", "what_you_paid", "difference"};
    ResultTable t{.key = "terms",
                  .rows = formulas::COMPTERM(payback_loan(in, PB_PER, kRoundingNone), PB_PER,
                                             in.payment),
                  .headings = headings,
                  .printed = false};
    for (std::size_t k = 0; k < headings.size(); ++k)
        t.columns.push_back(
            {keys[k], values::trim(headings[k]), k == 0 ? Kind::number : Kind::money});
    return t;
}

// Throws UsageError for a schedule of a payback the screen finds too long to
// trust (it gives no schedule then).
Result payback(const PaybackInput& in) {
    if (in.compare_terms && annuity_given(in.annuity))
        throw UsageError(std::string(in.annuity.in_advance ? "--in-advance" : "--residual") +
                         ": the term comparison of --terms is of loans paid in arrears without "
                         "a residual; give one of them");
    check_annuity(in.annuity, in.terms);
    const int per_year = per_year_of(in.terms);
    const double PB_PER =
        formulas::payback_search(payback_loan(in, 1, kRoundingNone), in.payment);
    const bool too_long = PB_PER >= formulas::long_payback(per_year);
    formulas::LoanTotals totals = formulas::loan_totals(in.payment, PB_PER, in.amount);
    totals.total_paid += in.annuity.residual.value_or(0);
    totals.interest_paid += in.annuity.residual.value_or(0);
    Result r{
        .command = "payback",
        .inputs = with_annuity_inputs({input(kAmountField, in.amount), input(kRateField, in.rate),
                                       input(kPaymentField, in.payment)},
                                      in.annuity),
        // A payback too long to trust has no interest or term (the screen
        // warns instead), and only a schedule has a first payment date.
        .figures =
            items_of(formulas::PaybackResult{.total_paid = totals.total_paid,
                                             .interest_paid = totals.interest_paid,
                                             .term = PB_PER,
                                             .too_long = too_long,
                                             .first = in.schedule ? in.first : values::Date{}}),
        .warns = true,
    };
    if (too_long)
        r.notes = {formulas::long_payback_warning(per_year), formulas::kLowPaymentWarning};
    if (in.compare_terms) r.tables.push_back(terms_table(in, PB_PER));
    if (in.schedule && too_long)
        throw UsageError("--payment: the payment is too low for an accurate payback term (" +
                         std::to_string(formulas::long_payback(per_year)) +
                         " periods or more), and such a payback has no schedule");
    if (in.rounding == kRoundingCents) {
        in_cents(in, PB_PER, too_long, r);
    } else if (!in.schedule && !too_long) {
        // No rows are made: they are worked out at the term found for what
        // they find.
        refuse_uncovered(in.terms, payback_loan(in, PB_PER, kRoundingNone));
    } else if (in.schedule) {
        formulas::Loan loan = payback_loan(in, PB_PER, kRoundingNone);
        loan.payment = formulas::level_payment(loan);
        values::Schedule schedule;
        refuse_uncovered(in.terms, loan, formulas::plain_schedule_into(schedule, loan).coverage);
        r.tables.push_back(
            schedule_table(std::move(schedule), formulas::payback_headings(), row_terms_of(loan)));
    }
    // The workbook follows how often the loan is paid, how its rate
    // compounds and the day it was lent.
    r.per_year = per_year;
    if (terms_given(in.terms)) r.terms = payback_loan(in, PB_PER, kRoundingNone);
    return r;
}

}  // namespace

Compute declare_payback(Options& o, const Context& context) {
    auto in = std::make_shared<PaybackInput>();
    in->first = formulas::first_of_month(context.today);
    o.numbers({{kAmountField, in->amount}, {kQuotedRateField, in->rate}});
    o.number("--payment", "P", "the payment you want to make each period",
             formulas::kDesiredPaymentRule, in->payment);
    o.flag("--terms", "add the totals at terms of 1 to 30 years beside it", in->compare_terms);
    o.date(kFirstField, "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule over the payback term\n(from --first)",
           in->schedule);
    declare_rounding(o, in->rounding);
    declare_terms(o, in->terms, kPaybackTerms);
    declare_annuity(o, in->annuity);
    return [in](bool with_table) {
        PaybackInput given = *in;
        if (with_table) {
            if (given.compare_terms)
                throw UsageError(
                    "--terms: the term comparison has no report or worksheet; give "
                    "--format text, csv or json");
            given.schedule = true;
        }
        Result r = payback(given);
        name_terms(given, r);
        return r;
    };
}

}  // namespace cli
