// Rates compounded other than once a period, against the definitions: with c
// compounding periods a year the periodic rate is (1 + r/c)^(c/N) - 1 (the
// Canadian mortgage compounds twice a year); by the day each row's interest
// is the balance x r x its days / 365, from the funding date, the payment the
// level one at r / N, and the last row pays what is left.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"
#include "support/gnumeric_formulas.h"

namespace {

using formulas::Cents;
using formulas::RateCompounding;
using testing_support::ymd;

// Each rule is checked at frequencies above and below its own compounding, so the exponent c / n
// falls on both sides of 1. With c = 2 and n = 12, 5.25 % gives 1.02625^(1/6) - 1, about 0.43279 %
// a month, less than the 0.4375 % of a plain division by 12.
TEST(Compounding, PeriodicRateAndPaymentOfEachRule) {
    const struct {
        RateCompounding rule;
        // A double, so that c / n below is a real division: 2 / 12 in integers would be 0 and
        // every such rate would come out as 0.
        double c;
    } rules[] = {{RateCompounding::monthly, 12},
                 {RateCompounding::semiannual, 2},
                 {RateCompounding::annual, 1}};
    for (const auto& rule : rules) {
        for (int n : {1, 4, 12, 24, 26, 52}) {
            // The term counts payments, not years: 20.0 * n keeps each loan at twenty years
            // whatever its frequency.
            const formulas::Loan loan{.amount = 200000,
                                      .rate = 0.0525,
                                      .term = 20.0 * n,
                                      .per_year = n,
                                      .compounding = rule.rule};
            const double i = std::pow(1 + 0.0525 / rule.c, rule.c / n) - 1;
            // The tolerance is relative to the expected value, so weekly and yearly rates are held
            // to the same number of digits.
            EXPECT_NEAR(formulas::periodic_rate(loan), i, 1e-9 * i) << rule.c << " " << n;
            const double pmt = 200000 * i / (1 - std::pow(1 + i, -20.0 * n));
            EXPECT_NEAR(formulas::level_payment(loan), pmt, 1e-9 * pmt) << rule.c << " " << n;
        }
    }
    // The Canadian fixed-rate mortgage: 100,000 at 6 % over 25 years.
    const formulas::Loan canadian{.amount = 100000,
                                  .rate = 0.06,
                                  .term = 300,
                                  .rounding = formulas::Rounding::cents,
                                  .compounding = RateCompounding::semiannual};
    // 1.03^(1/6) - 1 is about 0.493862 % a month; over 300 payments that makes 639.81, kept as
    // 63981 cents.
    EXPECT_EQ(formulas::payment_in_cents(canadian), 63981);
    // Compounded once a period is the period rule.
    const formulas::Loan monthly{
        .amount = 1000, .rate = 0.06, .term = 12, .compounding = RateCompounding::monthly};
    // With c equal to the payments a year the exponent is 1 and the formula falls back to 0.06 /
    // 12. The tiny tolerance only allows for the last digits of the power.
    EXPECT_NEAR(formulas::periodic_rate(monthly), 0.005, 1e-15);
}

// The expected interest is worked out from each row's own opening balance, so a wrong row is
// reported where it occurs and not through the rows after it.
TEST(Compounding, CompoundedCentsRowsRoundTheirInterestHalfUp) {
    const formulas::Loan loan{.amount = 100000,
                              .rate = 0.06,
                              .term = 300,
                              .first = ymd(2025, 1, 1),
                              .rounding = formulas::Rounding::cents,
                              .compounding = RateCompounding::semiannual};
    const formulas::CentsSchedule s = formulas::cents_schedule(loan);
    // The exponent is 2 / 12 and the base 1 + 0.06 / 2, in long double so that the reference's own
    // error stays well below the half cent where rounding turns.
    const long double i = std::pow(1.03L, 1.0L / 6) - 1;
    Cents principal = 0;
    for (const formulas::CentsRow& r : s.rows) {
        // The balance is in cents already, so the product is too. Row 1: 10,000,000 x 0.00493862
        // is about 49386.2, which rounds to 49386.
        ASSERT_EQ(r.interest, static_cast<Cents>(std::floor(r.balance * i + 0.5L))) << r.number;
        principal += r.principal;
    }
    EXPECT_EQ(s.rows.size(), 300u);
    // Rounding each row must not lose or create a cent: the principal parts add up to the
    // 100,000.00 lent.
    EXPECT_EQ(principal, 10000000);
}

// Sixty loans mix frequency, amount, rate, term and funding date. The rows are recomputed in whole
// numbers, because a floating-point reference could fall on the wrong side of a half cent.
TEST(Compounding, DailyInterestCountsEachRowsDays) {
    std::mt19937 gen(2);
    for (int k = 0; k < 60; ++k) {
        const int n = k % 3 == 0 ? 12 : (k % 3 == 1 ? 26 : 4);
        // Whole currency units times 100, so the amount is exact both in cents and as the double
        // handed to the loan.
        const Cents amount = std::uniform_int_distribution<Cents>(1000, 5000000)(gen) * 100;
        // The rate is held as a whole number of ten-thousandths, 1 to 2999 for 0.01 % to 29.99 %,
        // which lets the interest check below stay in integers.
        const std::int64_t bp = std::uniform_int_distribution<std::int64_t>(1, 2999)(gen);
        const int term = std::uniform_int_distribution<int>(1, 10 * n)(gen);
        const values::Date first = ymd(2024, 1 + k % 12, 1 + k % 28);
        // Odd cases are funded 41 to 99 days before the first payment, so their first row covers
        // an irregular span; even cases leave the date empty and use the default start.
        const values::Date funded = k % 2 ? first.plus_days(-40 - k) : values::Date{};
        formulas::Loan loan{.amount = formulas::in_units(amount),
                            .rate = static_cast<double>(bp) / 10000.0,
                            .term = static_cast<double>(term),
                            .first = first,
                            .rounding = formulas::Rounding::cents,
                            .per_year = n,
                            .compounding = RateCompounding::daily,
                            .funded = funded};
        const formulas::CentsSchedule s = formulas::cents_schedule(loan);
        // The payment is the level one at r / N.
        const long double i = static_cast<long double>(bp) / 10000.0L / n;
        // This level payment knows nothing of the day counts. The rows charge by actual days, so
        // the last row has to absorb the difference.
        const long double level =
            amount / 100.0L * i / (1.0L - std::pow(1.0L + i, -static_cast<long double>(term)));
        EXPECT_EQ(s.payment, static_cast<Cents>(std::floor(level * 100 + 0.5L))) << k;
        // One period before the first payment unless funded otherwise.
        // One period before the first payment unless funded otherwise (the
        // first days are 1 to 28, which every month has).
        const std::chrono::year_month_day f{std::chrono::year{first.year()},
                                            std::chrono::month{first.month()},
                                            std::chrono::day{first.day()}};
        // Calendar months back: 1 for monthly, 3 for quarterly. At 26 a year the step is 14 days
        // instead, so this value goes unused there.
        const auto back = f - std::chrono::months{n == 26 ? 0 : 12 / n};
        long since = !funded.empty() ? funded.days()
                     : n == 26       ? first.days() - 14
                               : values::Date::from_ymd(int(back.year()), unsigned(back.month()),
                                                        unsigned(back.day()))
                                     ->days();
        Cents balance = amount, principal = 0;
        for (const formulas::CentsRow& r : s.rows) {
            const values::Date day = values::row_date(r.day);
            // Cents x ten-thousandths x days over 10000 x 365. For 100,000 cents at 500 over 31
            // days, 1,550,000,000 / 3,650,000 is 424 with 2,400,000 left; twice that reaches the
            // divisor, so the interest is 425.
            const Cents num = r.balance * bp * (day.days() - since), den = 10000 * 365;
            ASSERT_EQ(r.interest, num / den + (2 * (num % den) >= den ? 1 : 0))
                << k << " " << r.number;
            ASSERT_EQ(r.balance, balance);
            // The next row's days run from this payment date, so this must come after the interest
            // check.
            since = day.days();
            principal += r.principal;
            balance = r.end;
        }
        EXPECT_EQ(principal, amount) << k;
        EXPECT_EQ(balance, 0) << k;
        // Not an equality: the payment is set without regard to the actual days, so a loan may be
        // cleared before its last scheduled period.
        EXPECT_LE(s.rows.size(), static_cast<std::size_t>(term));
    }
}

}  // namespace

namespace {

// Gnumeric's PMT, IPMT and PPMT at the periodic rate it makes of EFFECT and
// NOMINAL agree with the engine's payment and rows for every rule and
// frequency.
TEST(Compounding, GnumericsFunctionsGiveTheSamePaymentsAndRows) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    const struct {
        RateCompounding rule;
        // An int because it is also written into the formula text, where a double would print as
        // 2.000000.
        int c;  // 0: the rate / N
    } rules[] = {{RateCompounding::period, 0},
                 {RateCompounding::monthly, 12},
                 {RateCompounding::semiannual, 2},
                 {RateCompounding::annual, 1}};
    // This variable has the namespace's name, yet formulas::Loan still resolves: a name before ::
    // is looked up among namespaces and types only. The same holds for values further down.
    std::vector<std::string> formulas;
    std::vector<formulas::Loan> loans;
    for (const auto& rule : rules) {
        for (int n : {1, 2, 4, 6, 12, 24, 26, 52}) {
            const formulas::Loan loan{.amount = 150000,
                                      .rate = 0.0725,
                                      .term = 15.0 * n,
                                      .per_year = n,
                                      .compounding = rule.rule};
            // EFFECT turns the rate compounded c times into a yearly yield, and NOMINAL turns that
            // into a rate compounded n times, which is then divided by n. With c = 2, EFFECT gives
            // 1.03625^2 - 1 = 0.0738140625.
            const std::string i = rule.c == 0
                                      ? "0.0725/" + std::to_string(n)
                                      : "NOMINAL(EFFECT(0.0725," + std::to_string(rule.c) + ")," +
                                            std::to_string(n) + ")/" + std::to_string(n);
            const std::string nper = std::to_string(15 * n);
            // The row compared lies a third of the way through: period 60 of 180 for monthly
            // payments.
            const std::string k = std::to_string(5 * n);
            // The amount goes in negative because these functions give payments the opposite sign;
            // the results are then positive like the engine's. Three formulas are added for each
            // loan, in an order the comparison loop relies on.
            formulas.push_back("=PMT(" + i + "," + nper + ",-150000)");
            formulas.push_back("=IPMT(" + i + "," + k + "," + nper + ",-150000)");
            formulas.push_back("=PPMT(" + i + "," + k + "," + nper + ",-150000)");
            loans.push_back(loan);
        }
    }
    const auto values = testing_support::gnumeric_values(formulas);
    ASSERT_TRUE(values) << "ssconvert gave no values";
    for (std::size_t j = 0; j < loans.size(); ++j) {
        values::Schedule s;
        formulas::plain_schedule_into(s, loans[j]);
        // Periods count from 1 and rows from 0, hence the - 1.
        const values::ScheduleRow& row =
            s.rows()[static_cast<std::size_t>(5 * loans[j].per_year) - 1];
        // Loan j owns the values 3j, 3j + 1 and 3j + 2, in the order the formulas were pushed.
        const double pmt = (*values)[3 * j], ipmt = (*values)[3 * j + 1],
                     ppmt = (*values)[3 * j + 2];
        EXPECT_NEAR(formulas::level_payment(loans[j]), pmt, 1e-9 * pmt) << j;
        EXPECT_NEAR(row.interest, ipmt, 1e-9 * ipmt) << j;
        EXPECT_NEAR(row.principal, ppmt, 1e-9 * ppmt) << j;
    }
}

}  // namespace
