#include "formulas/cents_schedule.h"

#include <cmath>

#include "formulas/exact_payment.h"
#include "formulas/formulas.h"
#include "values/number_format.h"

namespace formulas {

using formulas::exact_level_payment;

namespace {

// Wider than any amount a form takes, far inside what 64 bits hold even when
// multiplied by a rate.
constexpr double kMaxUnits = 1e12;

// A rate in hundredths of a percent a year over this is the rate per month.
constexpr std::int64_t kRateDivisor = 120000;

}  // namespace

Cents to_cents(double amount) {
    // Must come before llround, whose result is unspecified for a value that does not fit. Such
    // input counts as 0, not as an error.
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxUnits) return 0;
    // The product can fall just beside a whole number (0.29 * 100 is 28.999999999999996), so it is
    // rounded, not truncated.
    return std::llround(values::round_shown(amount, 2) * 100.0);
}

std::int64_t to_basis_points(double percent) {
    return to_cents(percent);
}

Cents level_payment(Cents amount, std::int64_t rate, int term) {
    // Degenerate loans keep PMTAMT's figure (0 by the division rule).
    if (amount <= 0 || rate <= 0 || term < 1)
        return to_cents(PMTAMT(in_units(amount), static_cast<double>(rate) / 10000.0, term));
    return exact_level_payment(amount, rate, kRateDivisor, term);
}

// The divisor is 12 periods times 10000 for the rate's unit, and 60000 is half of it. For 10000000
// cents at 850: 8500060000 / 120000 gives 70833, or 708.33.
Cents period_interest(Cents balance, std::int64_t rate) {
    // Half up, for the balances and rates of a loan (never below 0).
    return (balance * rate + 60000) / 120000;
}

Cents CentsSchedule::total_drop_ins() const {
    Cents total = 0;
    for (const CentsRow& row : rows) total += row.drop_in;
    return total;
}

int CentsSchedule::drop_ins_applied() const {
    int count = 0;
    for (const CentsRow& row : rows) count += row.drop_in > 0 ? 1 : 0;
    return count;
}

Cents CentsSchedule::balance_after(long k) const {
    if (k <= 0) return amount;
    if (k > static_cast<long>(rows.size())) return 0;
    return rows[static_cast<std::size_t>(k - 1)].end;
}

values::Table cents_table(const CentsSchedule& schedule, bool with_paid) {
    values::Table table;
    table.reserve(schedule.rows.size());
    for (const CentsRow& r : schedule.rows) {
        const values::Date date = values::row_date(r.day);
        values::Row row{values::payment_number(r.number), date, in_units(r.balance),
                        in_units(r.principal), in_units(r.interest), in_units(r.accrued),
                        in_units(r.end)};
        // Appended last so that the first seven columns keep their places.
        if (with_paid) row.emplace_back(in_units(r.paid));
        table.push_back(std::move(row));
    }
    return table;
}

double in_units(Cents cents) {
    // Exact for every amount below 2^53 cents: the nearest double to the
    // decimal, which shows with two decimals as exactly those cents.
    return static_cast<double>(cents) / 100.0;
}

}  // namespace formulas
