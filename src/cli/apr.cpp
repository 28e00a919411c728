// `pelverin apr`: the annual percentage rate of a loan with fees and points.
#include "formulas/apr.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/annuity_input.h"
#include "cli/cents_rounding.h"
#include "cli/extra_payments.h"
#include "cli/loan_field.h"
#include "cli/loan_terms.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/disclosed_payments.h"
#include "formulas/field_rules.h"
#include "formulas/formulas.h"
#include "formulas/loan_solvers.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_engine.h"
#include "values/date.h"

namespace cli {

namespace {

// Points: a percent of the amount, paid as a finance charge.
constexpr formulas::FieldRule kPointsRule{
    .picture = "99.999999",
    .high = 99.999999,
    .accepts = "a number from 0 to 99.999999, with at most 6 decimals"};

// The first option given that works the schedule out from the rate, which a
// loan given by its payment does not have ("" for none).
std::string sets_schedule_from_rate(const TermsInput& terms, const ExtraInput& extras) {
    // All but how often it is paid and when it was lent, which time the
    // payments given.
    TermsInput from_rate = terms;
    from_rate.per_year = TermsInput{}.per_year;
    from_rate.funded.reset();
    if (std::string option = first_term_given(from_rate); !option.empty()) return option;
    if (extras.amount) return "--extra";
    if (!extras.on.empty()) return "--extra-on";
    return "";
}

struct AprInput {
    double amount = 0;
    double fees = 0;
    std::optional<double> points;  // percent of the amount
    bool points_named = false;     // a batch has a column of --points
    std::optional<double> rate;    // in percent; or
    std::optional<double> payment;
    double term = 0;
    values::Date first{};  // dates the rows for the terms that need them
    std::size_t rounding = kRoundingCents;
    TermsInput terms{};
    ExtraInput extras{};
    AnnuityInput annuity{};
};

// The rate of the payments as a lender discloses them. In cents (the
// default): the payment rounded to the cent and, for a loan given by its rate
// over whole periods, every payment as the cents schedule makes it, the last
// paying the loan off; the amount financed and the finance charge are then
// exact differences of cents. Unrounded: the schedule's payments as its
// arithmetic leaves them, for which the APR of a loan without fees or points
// is its note rate.
struct Disclosed {
    double apr = 0;
    double payment = 0;
    double final_payment = 0;
    double amount_financed = 0;
    double finance_charge = 0;
};

std::optional<Disclosed> disclosed_apr(const AprInput& in, formulas::Loan loan) {
    const bool cents = in.rounding == kRoundingCents;
    const double charges = in.fees + in.amount * in.points.value_or(0) / 100;
    const double financed_units =
        cents ? formulas::in_units(formulas::to_cents(in.amount) - formulas::to_cents(charges))
              : in.amount - charges;
    if (!(financed_units > 0)) return std::nullopt;
    const bool whole = in.term == std::floor(in.term) && in.term >= 1;
    // A loan whose rows run until it is paid has a list of payments over a
    // term with a fraction too: its last row pays what is left.
    const bool listed = whole || (!in.payment && loan.runs_to_payoff() && in.term >= 1);
    double payment = 0;
    if (in.payment) {
        payment = cents ? formulas::in_units(formulas::to_cents(*in.payment)) : *in.payment;
    } else if (cents && listed) {
        payment = formulas::in_units(formulas::payment_in_cents(loan));
    } else {
        payment = formulas::level_payment(loan);
        if (cents) payment = formulas::in_units(formulas::to_cents(payment));
    }
    Disclosed d{.payment = payment, .amount_financed = financed_units};
    std::optional<double> rate;
    if (listed) {
        const formulas::PaymentStream stream =
            in.payment ? formulas::level_payments(loan, payment, static_cast<long>(in.term))
                       : formulas::schedule_payments(loan);
        refuse_uncovered(in.terms, loan, stream.coverage);
        const std::vector<double>& paid = stream.paid;
        long double total = 0;
        for (const double p : paid) total += p;
        d.final_payment = paid.back();
        d.finance_charge = cents ? formulas::in_units(formulas::to_cents(static_cast<double>(total)) -
                                                      formulas::to_cents(financed_units))
                                 : static_cast<double>(total) - financed_units;
        // Payments that add up to the amount financed carry no charge at all.
        if (std::fabs(static_cast<double>(total) - financed_units) <= 1e-9 * financed_units)
            rate = 0.0;
        else
            rate = formulas::apr_of_payments(financed_units, paid, stream.timing);
    } else {
        // A term with a fraction has no list of payments: the payment over it
        // as PV_VAL takes a fractional term.
        d.final_payment = d.payment;
        d.finance_charge = d.payment * in.term - d.amount_financed;
        rate = formulas::rate_for_payment(d.amount_financed, d.payment, in.term);
        if (rate) *rate *= loan.per_year / 12.0;  // the nominal rate of its periods
    }
    if (!rate) return std::nullopt;
    d.apr = *rate;
    return d;
}

Result apr(const AprInput& in) {
    if (in.rate.has_value() == in.payment.has_value())
        throw UsageError(
            "--rate or --payment: give one of them (the annual interest rate in "
            "percent, or the payment of each period)");
    if (!(in.fees + in.amount * in.points.value_or(0) / 100 < in.amount))
        throw UsageError(in.points ? "--fees and --points: together they must be less than the loan amount"
                                   : "--fees: the fees must be less than the loan amount");
    formulas::Loan loan{.amount = in.amount,
                        .rate = in.rate.value_or(0) / 100,
                        .term = in.term,
                        .first = in.first,
                        .rounding = in.rounding == kRoundingCents ? formulas::Rounding::cents
                                                                  : formulas::Rounding::plain,
                        .payment = in.payment};
    apply_terms(in.terms, loan);
    check_annuity(in.annuity, in.terms);
    loan.in_advance = in.annuity.in_advance;
    loan.residual = in.annuity.residual.value_or(0);
    if (annuity_given(in.annuity) && std::floor(in.term) != in.term)
        throw UsageError("--term: --in-advance and --residual take a whole number of payments");
    if (const std::string option = sets_schedule_from_rate(in.terms, in.extras);
        in.payment && !option.empty())
        throw UsageError(option + ": takes --rate, whose schedule it sets (given --payment)");
    if (in.payment && in.terms.funded && std::floor(in.term) != in.term)
        throw UsageError("--funded: with --payment, takes a --term of whole payments");
    apply_extras(in.extras, loan);
    const auto solved = disclosed_apr(in, loan);
    if (!solved)
        throw UsageError(
            "--payment: no positive rate; the payments (payment x term) must add up to more "
            "than the amount financed (the loan amount less the fees)");
    Result r{
        .command = "apr",
        .inputs = {input(kAmountField, in.amount),
                   {"fees", "Fees", in.fees, Kind::money},
                   input(kRateField, in.rate ? *in.rate : NAN),
                   input(kTermField, in.term)},
        .figures = {{"apr", "Annual percentage rate", solved->apr, Kind::rate},
                    {"payment", "Periodic payment", solved->payment, Kind::money},
                    {"final_payment", "Final payment", solved->final_payment, Kind::money},
                    {"amount_financed", "Amount financed", solved->amount_financed, Kind::money},
                    {"finance_charge", "Finance charge", solved->finance_charge, Kind::money}},
    };
    r.inputs = with_annuity_inputs(std::move(r.inputs), in.annuity);
    if (extras_given(in.extras) || in.extras.named)
        r.inputs = with_extra_inputs(std::move(r.inputs), in.extras);
    if (in.points || in.points_named)
        r.inputs.insert(r.inputs.begin() + 2,
                        {"points", "Points", in.points.value_or(0), Kind::percent});
    return r;
}

}  // namespace

Compute declare_apr(Options& o, const Context& context) {
    auto in = std::make_shared<AprInput>();
    in->first = formulas::first_of_month(context.today);
    o.number(kAmountField, in->amount);
    o.number("--fees", "F", "the fees taken from the loan (default: 0)", formulas::kFeesRule,
             in->fees, 0);
    o.number("--points", "P", "points: a percent of the amount, a finance charge",
             kPointsRule, in->points);
    o.last().named = &in->points_named;
    o.number("--rate", "R", "the annual interest rate in percent (or --payment)",
             formulas::kQuotedRateRule, in->rate);
    o.number("--payment", "P", "the payment of each period (or --rate)", formulas::kPaymentRule,
             in->payment);
    o.number(kTermField.option, kTermField.metavar, kTermField.what, formulas::kPaymentsTermRule,
             in->term);
    o.date(kFirstField, "the first day of this month", in->first);
    o.choice("--rounding", "MODE",
             "cents: the payments disclosed, in whole cents, the last\n"
             "paying the loan off; none: the unrounded payments",
             {"none", "cents"}, in->rounding);
    declare_terms(o, in->terms);
    declare_extras(o, in->extras);
    declare_annuity(o, in->annuity);
    return figures_only<AprInput>(in, "apr", apr);
}

}  // namespace cli
