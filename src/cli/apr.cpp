// `pelverin apr`: the annual percentage rate of a loan with fees.
#include "formulas/apr.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "cli/loan_field.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/formulas.h"
#include "formulas/loan_solvers.h"
#include "formulas/schedule_engine.h"

namespace cli {

namespace {

struct AprInput {
    double amount = 0;
    double fees = 0;
    std::optional<double> rate;  // in percent; or
    std::optional<double> payment;
    double term = 0;
};

// The rate of the payments as a lender discloses them: the payment rounded to
// the cent and, for a loan given by its rate over whole periods, the last
// payment as the cents schedule makes it, paying the loan off exactly. The
// amounts are whole cents, so the amount financed and the finance charge are
// exact differences of them.
struct Disclosed {
    double apr = 0;
    double payment = 0;
    double final_payment = 0;
    double amount_financed = 0;
    double finance_charge = 0;
};

std::optional<Disclosed> disclosed_apr(const AprInput& in) {
    const formulas::Cents amount = formulas::to_cents(in.amount);
    const formulas::Cents financed = amount - formulas::to_cents(in.fees);
    if (!(financed > 0)) return std::nullopt;
    const bool whole = in.term == std::floor(in.term) && in.term >= 1;
    const formulas::Cents pmt =
        in.payment
            ? formulas::to_cents(*in.payment)
            : (whole ? formulas::level_payment(amount, formulas::to_basis_points(*in.rate),
                                               static_cast<int>(in.term))
                     : formulas::to_cents(formulas::PMTAMT(in.amount, *in.rate / 100, in.term)));
    Disclosed d{.payment = formulas::in_units(pmt),
                .amount_financed = formulas::in_units(financed)};
    std::optional<double> rate;
    if (whole) {
        std::vector<double> paid(static_cast<std::size_t>(in.term), d.payment);
        if (!in.payment) {
            const formulas::CentsSchedule s = formulas::cents_schedule(
                {.amount = formulas::in_units(amount),
                 .rate = static_cast<double>(formulas::to_basis_points(*in.rate)) / 10000.0,
                 .term = in.term,
                 .rounding = formulas::Rounding::cents,
                 .payment = formulas::in_units(pmt)});
            paid.resize(s.rows.size());
            for (std::size_t k = 0; k < s.rows.size(); ++k)
                paid[k] = formulas::in_units(s.rows[k].paid);
        }
        formulas::Cents total = 0;
        for (const double p : paid) total += formulas::to_cents(p);
        d.final_payment = paid.back();
        d.finance_charge = formulas::in_units(total - financed);
        rate = formulas::apr_of_payments(d.amount_financed, paid);
    } else {
        // A term with a fraction has no list of payments: the payment over it
        // as PV_VAL takes a fractional term.
        d.final_payment = d.payment;
        d.finance_charge = d.payment * in.term - d.amount_financed;
        rate = formulas::rate_for_payment(d.amount_financed, d.payment, in.term);
    }
    if (!rate) return std::nullopt;
    d.apr = *rate;
    return d;
}

Result apr(const AprInput& in) {
    if (in.rate.has_value() == in.payment.has_value())
        throw UsageError(
            "--rate or --payment: give one of them (the annual interest rate in "
            "percent, or the monthly payment)");
    if (!(in.fees < in.amount))
        throw UsageError("--fees: the fees must be less than the loan amount");
    const auto solved = disclosed_apr(in);
    if (!solved)
        throw UsageError(
            "--payment: no positive rate; the payments (payment x term) must add up to more "
            "than the amount financed (the loan amount less the fees)");
    return Result{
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
}

}  // namespace

Compute declare_apr(Options& o, const Context&) {
    auto in = std::make_shared<AprInput>();
    o.number(kAmountField, in->amount);
    o.number("--fees", "F", "the fees taken from the loan (default: 0)", formulas::kFeesRule,
             in->fees, 0);
    o.number("--rate", "R", "the annual interest rate in percent (or --payment)",
             formulas::kRateRule, in->rate);
    o.number("--payment", "P", "the monthly payment (or --rate)", formulas::kPaymentRule,
             in->payment);
    o.number(kTermField, in->term);
    return figures_only<AprInput>(in, "apr", apr);
}

}  // namespace cli
