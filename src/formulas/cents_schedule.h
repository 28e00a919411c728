#pragma once

#include <cstdint>
#include <vector>

#include "formulas/payment_coverage.h"
#include "values/date.h"
#include "values/schedule.h"
#include "values/value.h"

// The amortization schedule as a lender keeps it: every amount in whole cents,
// in integer arithmetic, with the last payment adjusted so that the loan is
// paid off exactly. The screens' schedule (AMORTIZE) keeps unrounded
// arithmetic instead; this one serves the command line's `--rounding cents`.
// The rows are the engine's (schedule_engine.h); here are their arithmetic
// and their shape.
namespace formulas {

using Cents = std::int64_t;

// An amount in whole cents, half up (half away from zero), read as it shows
// with two decimals.
Cents to_cents(double amount);

// The unit of the rates of cents arithmetic: a millionth of a percent, so
// that a rate of 1 (100 %) is kRateScale of them and any rate quoted to six
// decimals of a percent is a whole number of them; a hundredth of a percent
// is kPerBasisPoint.
inline constexpr std::int64_t kRateScale = 100'000'000;
inline constexpr std::int64_t kPerBasisPoint = 10'000;

// An annual rate in percent (8.5) as hundredths of a percent (850), half up.
std::int64_t to_basis_points(double percent);

// The level payment of PMTAMT for a rate in hundredths of a percent and a term
// of whole periods, rounded half up to the cent.
Cents level_payment(Cents amount, std::int64_t rate, int term);

// One period's interest on `balance` at the annual rate `rate` (hundredths of
// a percent): balance x rate / 120000, rounded half up to the cent.
Cents period_interest(Cents balance, std::int64_t rate);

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
    Cents amount = 0;   // the loan
    Cents payment = 0;  // the level payment
    PaymentCoverage coverage{};

    Cents interest_paid() const { return rows.empty() ? 0 : rows.back().accrued; }
    Cents final_payment() const { return rows.empty() ? 0 : rows.back().paid; }
    Cents total_drop_ins() const;
    int drop_ins_applied() const;
    // The balance after k payments: row k's end balance, the amount before the
    // first, 0 once the loan is paid off.
    Cents balance_after(long k) const;
};

// The schedule as the viewer, the report and the worksheet show it: the seven
// columns of AMORTIZE's rows, each amount exactly its cents, and with
// `with_paid` each row's actual payment as an eighth.
values::Table cents_table(const CentsSchedule& schedule, bool with_paid);

// Cents as a number of currency units (12345 is 123.45).
double in_units(Cents cents);

}  // namespace formulas
