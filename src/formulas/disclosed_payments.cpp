#include "formulas/disclosed_payments.h"

#include <cstddef>

#include "formulas/cents_schedule.h"
#include "formulas/schedule_engine.h"
#include "values/schedule.h"

namespace formulas {

namespace {

void add_residual(const Loan& loan, std::vector<double>& paid) {
    if (loan.residual == 0 || paid.empty()) return;
    if (loan.in_advance)
        paid.push_back(loan.residual);
    else
        paid.back() += loan.residual;
}

}  // namespace

AprTiming apr_timing(const Loan& loan) {
    const auto per_year = static_cast<double>(loan.per_year);
    if (loan.in_advance) return {.per_year = per_year, .whole = 0, .fraction = 0};
    const FirstPeriod p = first_period(loan.funded, loan.first, loan.per_year);
    return {.per_year = per_year, .whole = p.whole, .fraction = p.fraction};
}

PaymentStream schedule_payments(const Loan& loan) {
    PaymentStream s{.paid = {}, .timing = apr_timing(loan)};
    if (loan.rounding == Rounding::cents) {
        // The last row pays the loan off, a residual included.
        const CentsSchedule cents = cents_schedule(loan);
        for (const CentsRow& row : cents.rows) s.paid.push_back(in_units(row.paid + row.drop_in));
        s.coverage = cents.coverage;
        return s;
    }
    values::Schedule rows;
    const ExtraTally extras = plain_schedule_into(rows, loan);
    s.coverage = extras.coverage;
    const double payment = loan.payment ? *loan.payment : level_payment(loan);
    // A loan whose rows run until it is paid pays what each row pays (the
    // interest alone, equal principal, a payment that follows the rate, the
    // balance with the last); the others the payment every row.
    const bool as_paid = loan.runs_to_payoff();
    for (const values::ScheduleRow& row : rows.rows()) {
        const auto k = static_cast<std::size_t>(row.number) - 1;
        const double extra = k < extras.by_row.size() ? extras.by_row[k] : 0;
        s.paid.push_back((as_paid ? row.principal + row.interest : payment) + extra);
    }
    if (!as_paid) add_residual(loan, s.paid);
    return s;
}

PaymentStream level_payments(const Loan& loan, double payment, long n) {
    PaymentStream s{.paid = std::vector<double>(n > 0 ? static_cast<std::size_t>(n) : 0, payment),
                    .timing = apr_timing(loan)};
    add_residual(loan, s.paid);
    return s;
}

}  // namespace formulas
