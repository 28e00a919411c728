#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "values/date.h"
#include "values/schedule.h"
#include "values/value.h"

// The amortization schedule as a lender keeps it: every amount in whole cents,
// in integer arithmetic, with the last payment adjusted so that the loan is
// paid off exactly. The screens' schedule (AMORTIZE) keeps unrounded
// arithmetic instead; this one serves the command line's `--rounding cents`.
namespace formulas {

using Cents = std::int64_t;

// An amount in whole cents, half up (half away from zero), read as it shows
// with two decimals.
Cents to_cents(double amount);

// An annual rate in percent (8.5) as hundredths of a percent (850), half up.
std::int64_t to_basis_points(double percent);

// The level payment of PMTAMT for a rate in hundredths of a percent and a term
// of whole periods, rounded half up to the cent.
Cents level_payment(Cents amount, std::int64_t rate, int term);

// One period's interest on `balance` at the annual rate `rate` (hundredths of
// a percent): balance x rate / 120000, rounded half up to the cent.
Cents period_interest(Cents balance, std::int64_t rate);

// Extra principal payments: `amount` in each of `periods` periods from
// payment number `start` on, each taken from the balance after the row's
// principal and never below 0.
struct CentsDropIns {
    int start = 1;
    Cents amount = 0;
    int periods = 0;
};

struct CentsLoan {
    Cents amount = 0;       // the loan
    std::int64_t rate = 0;  // annual, in hundredths of a percent
    int term = 0;           // whole periods; the last of them pays the loan off
    Cents payment = 0;      // the level payment of every row but the last
    values::Date first{};   // the first payment date
    std::optional<CentsDropIns> drop_ins{};
};

struct CentsRow {
    int number = 0;
    std::int32_t day = 0;  // the payment date in days since 1970-01-01, or values::kNoDay
    Cents balance = 0;    // at the start of the period
    Cents principal = 0;  // paid less interest
    Cents interest = 0;
    Cents accrued = 0;    // interest of this and every earlier period
    Cents end = 0;        // balance less principal less drop_in
    Cents paid = 0;       // the row's actual payment: the level one, or what pays the loan off
    Cents drop_in = 0;    // the extra principal taken in this row
};

struct CentsSchedule {
    std::vector<CentsRow> rows;
    Cents payment = 0;  // the level payment

    Cents interest_paid() const { return rows.empty() ? 0 : rows.back().accrued; }
    Cents final_payment() const { return rows.empty() ? 0 : rows.back().paid; }
    Cents total_drop_ins() const;
    int drop_ins_applied() const;
    // The balance after k payments: row k's end balance, the amount before the
    // first, 0 once the loan is paid off.
    Cents balance_after(long k, Cents amount) const;
};

// Builds the schedule. Row by row: the interest on the balance; a row whose
// balance plus interest is no more than the level payment, and the row at the
// end of the term, pays the loan off (its principal is the balance, its
// payment the balance plus its interest); any other row pays the level
// payment, and a drop-in then comes off what is left (a drop-in that takes it
// to 0 pays the loan off). The rows stop when the loan is paid off. A term
// below 1 gives no rows; dates follow the schedule's date rule.
CentsSchedule cents_schedule(const CentsLoan& loan);

// The schedule as the viewer, the report and the worksheet show it: the seven
// columns of AMORTIZE's rows, each amount exactly its cents, and with
// `with_paid` each row's actual payment as an eighth.
values::Table cents_table(const CentsSchedule& schedule, bool with_paid);

// Cents as a number of currency units (12345 is 123.45).
double in_units(Cents cents);

}  // namespace formulas
