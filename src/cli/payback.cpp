// `pelverin payback`: the payback comparison's figures, its term comparison
// table and the schedule over the payback term.
#include <cmath>
#include <memory>

#include "cli/cents_rounding.h"
#include "cli/loan_field.h"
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

struct PaybackInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double payment = 0;    // APPL_PMTS, the payment the user wants to make
    values::Date first{};  // where the schedule starts: the screen takes this month's first day
    bool terms = false;
    bool schedule = false;
    std::size_t rounding = kRoundingNone;
};

// The same payback in whole cents: the level payment over the payback term
// rounded to the cent, the totals what the rows pay. A payback too long to
// trust has no schedule, and so no final payment.
void in_cents(const PaybackInput& in, double PB_PER, bool too_long, Result& r) {
    if (too_long) {
        r.figures.push_back(final_payment_item());
        return;
    }
    const formulas::Loan cents = cents_loan(in.amount, in.rate, static_cast<int>(PB_PER), in.first);
    const formulas::CentsSchedule s = formulas::cents_schedule(cents);
    set_figure(r, "total_paid", formulas::in_units(s.amount + s.interest_paid()));
    set_figure(r, "interest_paid", formulas::in_units(s.interest_paid()));
    set_figure(r, "term", static_cast<double>(s.rows.size()));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables.push_back(cents_schedule_table(s, formulas::payback_headings()));
}

ResultTable terms_table(const PaybackInput& in, double PB_PER) {
    const std::vector<std::string> headings = formulas::compterm_headings(in.rate);
    const char* const keys[] = {"years",      "amount",        "interest",
                                "total_paid", "what_you_paid", "difference"};
    ResultTable t{.key = "terms",
                  .rows = formulas::COMPTERM(in.amount, in.rate / 100, PB_PER, in.payment),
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
    const double rate = in.rate / 100;
    const double PB_PER = formulas::payback_search(in.amount, rate, in.payment);
    const bool too_long = PB_PER >= formulas::kLongPayback;
    const formulas::LoanTotals totals = formulas::loan_totals(in.payment, PB_PER, in.amount);
    Result r{
        .command = "payback",
        .inputs = {input(kAmountField, in.amount),
                   input(kRateField, in.rate),
                   input(kPaymentField, in.payment)},
        // A payback too long to trust has no interest or term (the screen
        // warns instead), and only a schedule has a first payment date.
        .figures = items_of(formulas::figures_of(
            formulas::PaybackResult{.total_paid = totals.total_paid,
                                    .interest_paid = totals.interest_paid,
                                    .term = PB_PER,
                                    .too_long = too_long,
                                    .first = in.schedule ? in.first : values::Date{}})),
        .warns = true,
    };
    if (too_long) r.notes = {formulas::kLongPaybackWarning, formulas::kLowPaymentWarning};
    if (in.terms) r.tables.push_back(terms_table(in, PB_PER));
    if (in.schedule && too_long)
        throw UsageError(
            "--payment: the payment is too low for an accurate payback term (600 periods "
            "or more), and such a payback has no schedule");
    if (in.rounding == kRoundingCents) {
        in_cents(in, PB_PER, too_long, r);
    } else if (in.schedule) {
        const double pmt =
            formulas::level_payment({.amount = in.amount, .rate = rate, .term = PB_PER});
        r.tables.push_back(
            schedule_table(formulas::plain_schedule(pmt, in.first, in.amount, rate, PB_PER),
                           formulas::payback_headings()));
    }
    return r;
}

}  // namespace

Compute declare_payback(Options& o, const Context& context) {
    auto in = std::make_shared<PaybackInput>();
    in->first = formulas::first_of_month(context.today);
    o.numbers({{kAmountField, in->amount}, {kQuotedRateField, in->rate}});
    o.number("--payment", "P", "the monthly payment you want to make",
             formulas::kDesiredPaymentRule, in->payment);
    o.flag("--terms", "add the totals at terms of 1 to 30 years beside it", in->terms);
    o.date(kFirstField, "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule over the payback term\n(from --first)",
           in->schedule);
    declare_rounding(o, in->rounding);
    return [in](bool with_table) {
        PaybackInput given = *in;
        if (with_table) {
            if (given.terms)
                throw UsageError(
                    "--terms: the term comparison has no report or worksheet; give "
                    "--format text, csv or json");
            given.schedule = true;
        }
        return payback(given);
    };
}

}  // namespace cli
