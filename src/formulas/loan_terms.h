#pragma once

#include <optional>
#include <vector>

#include "values/date.h"

// A loan's terms as one value: what every schedule, payment and solver of the
// program is worked out from (by the engine of schedule_engine.h). A screen
// or a subcommand fills in the fields it knows and leaves the others at their
// defaults, which describe the screens' loan: monthly payments of a level
// payment at one fixed rate, the first of them one period after the loan.
namespace formulas {

// How the amounts are kept: unrounded, as the screens keep them, or in whole
// cents with the last payment paying the loan off.
enum class Rounding { plain, cents };

// Extra principal payments: `amount` with payment number `from` and then with
// every `every`-th payment after it, `count` of them at most. Each comes off
// the balance after the row's principal. A `from` of 0 or less takes none.
struct ExtraPayments {
    double amount = 0;
    long from = 1;
    long every = 1;
    long count = 0;
};

// How the annual rate gives a period's interest: at the annual rate / the
// payments a year (period), at the rate compounded monthly, twice a year or
// once a year ((1 + r / c)^(c / N) - 1), or by the day (simple interest: the
// balance x the rate x the row's days / 365, the first row's days counted
// from the funding date; the payment is the level one at r / N and the last
// row pays what is left).
enum class RateCompounding { period, monthly, semiannual, annual, daily };

// How the principal is repaid: by a level payment, or by equal parts of the
// amount (amount / term a row, in cents half up with the last row taking the
// rest) with each row's interest on top.
enum class Method { level, equal_principal };

// A change of the annual rate (a fraction, as Loan::rate), which the
// interest of payment `at` and of every payment after it is worked at.
struct RateChange {
    long at = 0;
    double rate = 0;
};

struct Loan {
    double amount = 0;     // the amount lent
    double rate = 0;       // the annual rate, as a fraction (0.085 for 8.5 %)
    double term = 0;       // the number of payments; a schedule has its whole part of rows
    values::Date first{};  // the first payment date; the empty date dates no row
    Rounding rounding = Rounding::plain;
    // Every row's payment; absent, the level payment of the amount over the
    // term (level_payment).
    std::optional<double> payment{};
    std::vector<ExtraPayments> extras{};
    // Payments a year: 1, 2, 4, 6, 12 (monthly), 24, 26 or 52. The periodic
    // rate is the annual rate / per_year; the dates follow PaymentDates.
    int per_year = 12;
    // With 26 or 52 payments a year: the payment is the monthly level payment
    // of the amount at the rate over term x 12 / per_year months, divided by
    // 2 or 4, and the rows run until the loan is paid (within the term).
    bool accelerated = false;
    RateCompounding compounding = RateCompounding::period;
    // When the money was lent; empty: one period before the first payment.
    // Otherwise the first row's interest is B x ((1 + f i)(1 + i)^t - 1) for
    // the first period's t whole periods and fraction f (first_period), and
    // the level payment the one that repays the amount with that first
    // period: A / the sum over k = 0 .. n-1 of 1 / ((1 + f i)(1 + i)^(t+k)).
    values::Date funded{};
    Method method = Method::level;
    // The first `interest_only` payments pay the interest alone; the method
    // then repays the amount over the payments left.
    long interest_only = 0;
    // Above 0: the payments are those of the whole term, and payment
    // `balloon` pays the balance then left.
    long balloon = 0;
    // The rate's changes, in the order of their payments (one at a payment
    // at most, each within the term). At each the payment becomes the level
    // payment of the balance then left over the term's payments then left
    // (after the interest alone: over the payments after it); equal
    // principal keeps its principal.
    std::vector<RateChange> rate_changes{};
    // With rate changes: the payment stays instead, and the rows run until
    // the loan is paid, within 75 years of payments.
    bool keep_payment = false;

    // Whether the rows run until a row pays the loan off rather than for the
    // term at a payment that fits it.
    bool runs_to_payoff() const {
        // (an odd first period's rows pay off too, but for a residual,
        // which a plain schedule leaves owing)
        return accelerated || compounding == RateCompounding::daily || pays_off ||
               method == Method::equal_principal || interest_only > 0 || balloon > 0 ||
               !rate_changes.empty() || (!funded.empty() && residual == 0);
    }

    // The rows as a lender keeps them in plain arithmetic too: an extra never
    // takes the balance below 0, and the row whose balance and interest the
    // payment covers, or the row at the end of the term, pays the loan off
    // (a cents schedule always does). Off, a plain schedule pays every
    // payment and extra in full, as the screens' schedules do.
    bool pays_off = false;
    // Payments in advance, the first on the funding date (the first row
    // carries no interest), and a residual owed at the end of the term: the
    // level payment is then the annuity's of annuity.h. A plain schedule's
    // last end balance is what is owed then; a cents one's last row pays it.
    bool in_advance = false;
    double residual = 0;
};

// Whether `n` is a number of payments a year that a loan takes.
inline bool takes_per_year(double n) {
    for (int k : {1, 2, 4, 6, 12, 24, 26, 52})
        if (n == k) return true;
    return false;
}

}  // namespace formulas
