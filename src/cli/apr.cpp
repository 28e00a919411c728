// `pelverin apr`: the annual percentage rate of a loan with fees.
#include <cmath>
#include <memory>
#include <optional>

#include "cli/loan_field.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/formulas.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

struct AprInput {
    double amount = 0;
    double fees = 0;
    // Unset and zero are different here: apr() tells from has_value() which of the two the user
    // gave.
    std::optional<double> rate;  // in percent; or
    std::optional<double> payment;
    double term = 0;
};

Result apr(const AprInput& in) {
    // Equal answers mean both or neither were given. Past this check exactly one is set, so
    // *in.rate below can be read whenever payment is empty.
    if (in.rate.has_value() == in.payment.has_value())
        throw UsageError(
            "--rate or --payment: give one of them (the annual interest rate in "
            "percent, or the monthly payment)");
    // Written as a negated "less than" so that a NaN is refused too. Fees equal to the amount
    // would leave nothing financed.
    if (!(in.fees < in.amount))
        throw UsageError("--fees: the fees must be less than the loan amount");
    // The rate comes in percent and PMTAMT takes a fraction, so 6 is passed as 0.06. A given
    // payment is used as it stands.
    const double pmt = in.payment ? *in.payment : loan::PMTAMT(in.amount, *in.rate / 100, in.term);
    const auto solved = loan::annual_percentage_rate(in.amount, in.fees, pmt, in.term);
    if (!solved)
        throw UsageError(
            "--payment: no positive rate; the payments (payment x term) must add up to more "
            "than the amount financed (the loan amount less the fees)");
    // The rate input is NaN when the loan was described by its payment, while the payment figure
    // is filled either way.
    return Result{
        .command = "apr",
        .inputs = {input(kAmountField, in.amount),
                   {"fees", "Fees", in.fees, Kind::money},
                   input(kRateField, in.rate ? *in.rate : NAN),
                   input(kTermField, in.term)},
        .figures = {{"apr", "Annual percentage rate", solved->apr, Kind::rate},
                    {"payment", "Periodic payment", pmt, Kind::money},
                    {"amount_financed", "Amount financed", solved->amount_financed, Kind::money},
                    {"finance_charge", "Finance charge", solved->finance_charge, Kind::money}},
    };
}

}  // namespace

Compute declare_apr(Options& o, const Context&) {
    // The options store into these members after this function has returned, so the input lives on
    // the heap and is shared with the Compute.
    auto in = std::make_shared<AprInput>();
    o.number(kAmountField, in->amount);
    o.number("--fees", "F", "the fees taken from the loan (default: 0)", kFees, in->fees, 0);
    o.number("--rate", "R", "the annual interest rate in percent (or --payment)", kRate, in->rate);
    o.number("--payment", "P", "the monthly payment (or --rate)", kPayment, in->payment);
    o.number(kTermField, in->term);
    return figures_only<AprInput>(in, "apr", apr);
}

}  // namespace cli
