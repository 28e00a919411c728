// Loans paid 1 to 52 times a year, against an oracle written from their
// definitions: the periodic rate is the annual rate / N, the payment the
// level payment at that rate, the dates every 12 / N months (the first date's
// day, or the month's last), twice a month (day d and d + 15, or the month's
// last day), or every 14 or 7 days; accelerated payments are the monthly
// payment over the same years / 2 or / 4, paid until the loan is paid.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "formulas/loan_steps.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"

namespace {

namespace ch = std::chrono;
using formulas::Cents;
using testing_support::ymd;

std::int32_t days_of(ch::year_month_day d) {
    return static_cast<std::int32_t>(ch::sys_days{d}.time_since_epoch().count());
}

// The k-th payment date (from 0) as the definitions state it, in calendar
// arithmetic of its own.
std::int32_t oracle_date(const values::Date& first, int per_year, int k) {
    const ch::year_month_day f{ch::year{first.year()}, ch::month{first.month()},
                               ch::day{first.day()}};
    const auto clamp = [](ch::year_month ym, unsigned day) {
        const unsigned last = unsigned((ym / ch::last).day());
        return ym / ch::day{day < last ? day : last};
    };
    switch (per_year) {
        case 26:
            return days_of(f) + 14 * k;
        case 52:
            return days_of(f) + 7 * k;
        case 24: {
            const ch::year_month ym = ch::year_month{f.year(), f.month()} + ch::months{k / 2};
            return days_of(clamp(ym, unsigned(f.day()) + (k % 2 ? 15 : 0)));
        }
        default: {
            const ch::year_month ym =
                ch::year_month{f.year(), f.month()} + ch::months{k * (12 / per_year)};
            return days_of(clamp(ym, unsigned(f.day())));
        }
    }
}

TEST(PaymentFrequency, DatesFollowEachFrequencysRule) {
    const values::Date starts[] = {ymd(2023, 1, 31), ymd(2024, 2, 29), ymd(2023, 8, 31),
                                   ymd(2025, 1, 15), ymd(2025, 1, 14), ymd(2024, 12, 1)};
    for (int n : {1, 2, 4, 6, 24, 26, 52}) {
        for (const values::Date& first : starts) {
            if (n == 24 && first.day() > 15) continue;
            const formulas::Loan loan{
                .amount = 10000, .rate = 0.05, .term = 120, .first = first, .per_year = n};
            values::Schedule s;
            formulas::plain_schedule_into(s, loan);
            ASSERT_EQ(s.filled(), 120u);
            for (int k = 0; k < 120; ++k)
                ASSERT_EQ(s.rows()[static_cast<std::size_t>(k)].day, oracle_date(first, n, k))
                    << n << " a year from " << first.to_string() << ", row " << k + 1;
        }
    }
}

// The level payment at i = r / N, half up to the cent, in long double.
Cents oracle_payment(Cents amount, std::int64_t bp, int n, int term) {
    const long double i = static_cast<long double>(bp) / 10000.0L / n;
    const long double p = static_cast<long double>(amount) / 100.0L * i /
                          (1.0L - std::pow(1.0L + i, -static_cast<long double>(term)));
    return static_cast<Cents>(std::floor(p * 100.0L + 0.5L));
}

TEST(PaymentFrequency, CentsRowsAgreeWithTheOracleAndPayTheLoanOff) {
    std::mt19937 gen(33);
    std::uniform_int_distribution<Cents> amount(100, 99999999);
    std::uniform_int_distribution<std::int64_t> rate(1, 9959);
    const int frequencies[] = {1, 2, 4, 6, 24, 26, 52};
    for (int k = 0; k < 300; ++k) {
        const int n = frequencies[k % 7];
        const int term = std::uniform_int_distribution<int>(1, 75 * n)(gen);
        const Cents a = amount(gen) * 100;
        const std::int64_t bp = rate(gen);
        const formulas::Loan loan{.amount = formulas::in_units(a),
                                  .rate = static_cast<double>(bp) / 10000.0,
                                  .term = static_cast<double>(term),
                                  .first = ymd(2025, 3, 10),
                                  .rounding = formulas::Rounding::cents,
                                  .per_year = n};
        const formulas::CentsSchedule s = formulas::cents_schedule(loan);
        ASSERT_EQ(s.payment, oracle_payment(a, bp, n, term)) << k;
        Cents balance = a, principal = 0;
        for (const formulas::CentsRow& r : s.rows) {
            ASSERT_EQ(r.balance, balance) << k << " row " << r.number;
            // balance x bp / (10000 N), half up, in exact integers.
            const Cents num = r.balance * bp, den = 10000 * n;
            ASSERT_EQ(r.interest, num / den + (2 * (num % den) >= den ? 1 : 0))
                << k << " row " << r.number;
            ASSERT_EQ(r.principal + r.interest, r.paid);
            principal += r.principal;
            balance = r.end;
        }
        EXPECT_EQ(principal, a) << k;
        EXPECT_EQ(balance, 0) << k;
    }
}

TEST(PaymentFrequency, PlainPaymentAndBalanceAtThePeriodicRate) {
    for (int n : {1, 2, 4, 6, 12, 24, 26, 52}) {
        const formulas::Loan loan{
            .amount = 250000, .rate = 0.0675, .term = 25.0 * n, .per_year = n};
        const double i = 0.0675 / n;
        const double pmt = 250000 * i / (1 - std::pow(1 + i, -25.0 * n));
        EXPECT_NEAR(formulas::level_payment(loan), pmt, 1e-9 * pmt) << n;
        const double k = 5.0 * n;
        const double left = 250000 * std::pow(1 + i, k) - pmt * (std::pow(1 + i, k) - 1) / i;
        EXPECT_NEAR(formulas::balance_after(loan, k), left, 1e-9 * left) << n;
        // The schedule's end balance after those payments is the same.
        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        EXPECT_NEAR(s.rows()[static_cast<std::size_t>(k) - 1].end, left, 1e-9 * left) << n;
    }
}

TEST(PaymentFrequency, AcceleratedPaymentsPayTheLoanOffEarly) {
    for (int n : {26, 52}) {
        formulas::Loan loan{.amount = 300000,
                            .rate = 0.06,
                            .term = 30.0 * n,
                            .first = ymd(2025, 1, 3),
                            .per_year = n,
                            .accelerated = true};
        const double monthly = 300000 * 0.005 / (1 - std::pow(1.005, -360));
        EXPECT_NEAR(formulas::level_payment(loan), monthly / (n / 13), 1e-9 * monthly) << n;

        values::Schedule plain;
        formulas::plain_schedule_into(plain, loan);
        // Paid off years early, the last row paying the rest exactly.
        EXPECT_LT(plain.filled(), static_cast<std::size_t>(27 * n)) << n;
        EXPECT_EQ(plain.rows().back().end, 0) << n;
        const formulas::PaymentFigures fig = formulas::payment_figures(loan);
        EXPECT_DOUBLE_EQ(fig.totals.interest_paid, plain.rows().back().accrued) << n;

        loan.rounding = formulas::Rounding::cents;
        const formulas::CentsSchedule s = formulas::cents_schedule(loan);
        EXPECT_EQ(s.payment, static_cast<Cents>(std::floor(monthly / (n / 13) * 100 + 0.5))) << n;
        EXPECT_EQ(s.rows.size(), plain.filled()) << n;
        Cents principal = 0;
        for (const formulas::CentsRow& r : s.rows) principal += r.principal;
        EXPECT_EQ(principal, 30000000) << n;
        EXPECT_LE(s.final_payment(), s.payment) << n;
    }
}

}  // namespace
