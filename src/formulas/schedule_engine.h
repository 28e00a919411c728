#pragma once

#include <optional>
#include <vector>

#include "formulas/cents_schedule.h"
#include "formulas/level_balance.h"
#include "formulas/loan_terms.h"
#include "formulas/payment_coverage.h"
#include "values/date.h"
#include "values/schedule.h"

// The one schedule engine: a loan's terms (loan_terms.h) turned into the rows
// of its schedule, and the payment those rows are paid with. Every schedule
// of the program, on a screen or the command line, plain or in cents, comes
// from here; so do the payments that the payback search and the term
// comparison weigh.
//
// Row by row: the payment date; the balance at the start; the period's
// interest on it; the principal, the payment less the interest; the interest
// accrued so far; the end balance, the balance less the principal and less
// any extra payment of the row. The rows stop at the first end balance that
// pays the loan off (values/paid_off.h: unrounded, below half a cent; in
// cents, 0 or less), or at the term.
//
// The two roundings differ in three steps. Plain: nothing is rounded, every
// row pays the payment and its extras in full, and the last row's end balance
// is what the arithmetic leaves (close to 0, or below it after an extra);
// where the payment less the interest would lose the balance's cents (level
// payments at high rates over long terms), each row's end balance is that of
// the level payments left (level_balance.h) and its principal what that takes
// off, so that the last row of the term ends at 0.
// Cents: the interest is rounded half up to the cent; a row whose balance and
// interest are no more than the payment, and the row at the end of the term,
// pay the loan off (its principal is the balance); an extra never takes the
// balance below 0.
namespace formulas {

// The longest schedule built, in periods: 75 years of weekly payments, above
// every term a form or an option accepts.
inline constexpr double kMaxScheduleTerm = 3900;

// The level payment of the loan's amount over its term at its rate, unrounded
// (PMTAMT), whatever the loan's rounding; in_cents() gives the payment a cents
// schedule pays.
double level_payment(const Loan& loan);

// The loan's rate per payment period: the annual rate / the payments a year,
// or (1 + r / c)^(c / N) - 1 for a rate compounded c times a year.
double periodic_rate(const Loan& loan);

// The first period from the funding date to the first payment, as Regulation
// Z's Appendix J counts it: `whole` unit periods counted back from the first
// payment date, and the odd days before them as a fraction of a period (/ 30
// a month of a period, / 15 twice a month, / 14 or / 7 for every 2 weeks or
// every week). A loan funded one period before its first payment, or with no
// funding date, has a regular first period: 1 and 0.
struct FirstPeriod {
    long whole = 1;
    double fraction = 0;
    bool regular() const { return whole == 1 && fraction == 0; }
};
FirstPeriod first_period(const values::Date& funded, const values::Date& first, int per_year);
// The first period the loan's rows work their interest for: the one above,
// except for interest by the day, which counts its own days from the funding
// date and has a regular one.
FirstPeriod first_period(const Loan& loan);

// The loan that a rate change makes of `loan` from its payment `next` on:
// at the change's rate, without its changes, extras, set payment, interest
// alone or balloon, over the payments then left (within the interest alone,
// those after it), and after the first payment paid in arrears from a
// regular period. Its level payment, of the balance then left as its
// amount, is the payment the rows re-amortise to.
Loan loan_after_rate_change(const Loan& loan, const RateChange& change, long next);

// The date `k` payment periods of `per_year` a year before `first` (for 24
// a year, from a first day of 1 to 15).
values::Date periods_before(const values::Date& first, int per_year, long k);

// The balance after k payments of a loan whose rows all pay the level
// payment of its amount over its term (as given or by level_payment), at its
// periodic rate, from one period before the first (no odd first period, no
// payments in advance or residual, no row that pays the loan off early);
// none for any other loan.
std::optional<LevelBalance> level_balance_of(const Loan& loan);

// The payment of every row of a schedule in cents: the loan's payment, or its
// level payment, rounded half up to the cent.
Cents payment_in_cents(const Loan& loan);

// What the extra payments of a plain schedule came to, and its payment.
struct ExtraTally {
    double total = 0;  // the extra payments taken, added in the order taken
    long taken = 0;    // how many were taken
    // Each row's extra payment, by payment number from 1 (filled in by a
    // schedule that takes extras: empty when the loan has none).
    std::vector<double> by_row{};
    PaymentCoverage coverage{};
};

// The number of the first payment of `loan`'s term dated on or after `day`
// (0: none is; a loan without dates has none).
long payment_on_or_after(const Loan& loan, const values::Date& day);

// The plain schedule of `loan` (its rounding is not read) built into `into`,
// whose storage is used again: a list of as many rows as the whole part of the
// term, of which the rows up to the end are filled. A term below 1 (or not a
// number) gives no rows; a term above kMaxScheduleTerm is refused with
// std::domain_error.
ExtraTally plain_schedule_into(values::Schedule& into, const Loan& loan);

// The schedule of `loan` in whole cents (its rounding is not read), with the
// same rows and the same refusal.
CentsSchedule cents_schedule(const Loan& loan);

}  // namespace formulas
