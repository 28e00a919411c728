// `pelverin balance`: the balance remaining screen's figures and schedule.
#include <memory>

#include "cli/cents_rounding.h"
#include "cli/input_rule.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

struct BalanceInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double term = 0;       // TERM
    double paid = 0;       // APPL_PMTS, the payments made
    values::Date first{};  // where the schedule starts: the screen takes this month's first day
    bool schedule = false;
    std::size_t rounding = kRoundingNone;
};

// The same loan in whole cents: the balance is the end balance of the row of
// the last payment made.
void in_cents(const BalanceInput& in, Result& r) {
    const loan::CentsLoan cents = cents_loan(in.amount, in.rate, whole_term(in.term), in.first);
    const loan::CentsSchedule s = loan::cents_schedule(cents);
    set_figure(r, "payment", loan::in_units(s.payment));
    set_figure(r, "balance",
               loan::in_units(s.balance_after(static_cast<long>(in.paid), cents.amount)));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables = {cents_schedule_table(s, loan::balance_headings())};
}

Result balance(const BalanceInput& in) {
    const double pmt = loan::PMTAMT(in.amount, in.rate / 100, in.term);
    const double left = loan::BAL_LEFT(in.amount, in.rate / 100, in.term, in.paid);
    Result r{
        .command = "balance",
        .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                   {"rate", "Interest rate", in.rate, Kind::percent},
                   {"term", "Term of loan", in.term, Kind::periods},
                   {"paid", "Number of payments made", in.paid, Kind::count}},
        // Only a schedule has a first payment date.
        .figures = {{"payment", "Periodic payment", pmt, Kind::money},
                    {"balance", "Principal balance remaining", left, Kind::money},
                    {"first", "First payment date", in.schedule ? in.first : values::Date{},
                     Kind::date}},
    };
    if (in.schedule) {
        r.tables.push_back(schedule_table(
            loan::plain_schedule(pmt, in.first, in.amount, in.rate / 100, in.term),
            loan::balance_headings()));
    }
    if (in.rounding == kRoundingCents) in_cents(in, r);
    return r;
}

Compute declare(Options& o, const Context& context) {
    auto in = std::make_shared<BalanceInput>();
    in->first = first_of_month(context.today);
    o.number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    o.number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    o.number("--term", "N", "the term in monthly periods", kTerm, in->term);
    o.number("--paid", "K", "the number of payments made", kPaymentsMade, in->paid);
    o.flag("--schedule",
           "add the amortization schedule\n(it starts on the first day of this month)",
           in->schedule);
    declare_rounding(o, in->rounding);
    return [in](bool with_table) {
        BalanceInput given = *in;
        given.schedule = given.schedule || with_table;
        return balance(given);
    };
}

}  // namespace

extern const Subcommand balance_subcommand{
    .name = "balance",
    .description = "the balance remaining after a number of payments",
    .tables = "prn and wk1 always carry the amortization schedule.\n",
    .declare = declare,
};

}  // namespace cli
