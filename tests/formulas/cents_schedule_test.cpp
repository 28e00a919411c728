#include "formulas/cents_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "formulas/schedule_engine.h"
#include "support/dates.h"
#include "support/month_rule.h"

namespace {

using formulas::Cents;
using formulas::CentsRow;
using formulas::CentsSchedule;
using testing_support::ymd;
using values::Date;

// A loan as these tests reason about it, in cents and hundredths of a
// percent, handed to the engine as a loan's terms by schedule_of().
struct CentsDropIns {
    int start = 1;
    Cents amount = 0;
    int periods = 0;
};
struct CentsLoan {
    Cents amount = 0;
    std::int64_t rate = 0;
    int term = 0;
    Cents payment = 0;
    Date first{};
    std::optional<CentsDropIns> drop_ins{};
};

CentsSchedule schedule_of(const CentsLoan& l) {
    formulas::Loan terms{.amount = formulas::in_units(l.amount),
                         .rate = static_cast<double>(l.rate) / 10000.0,
                         .term = static_cast<double>(l.term),
                         .first = l.first,
                         .rounding = formulas::Rounding::cents,
                         .payment = formulas::in_units(l.payment)};
    if (l.drop_ins)
        terms.extras.push_back({.amount = formulas::in_units(l.drop_ins->amount),
                                .from = l.drop_ins->start,
                                .every = 1,
                                .count = l.drop_ins->periods});
    return formulas::cents_schedule(terms);
}

CentsLoan loan_of(Cents amount, std::int64_t rate, int term) {
    return {.amount = amount,
            .rate = rate,
            .term = term,
            .payment = formulas::level_payment(amount, rate, term),
            .first = ymd(2024, 2, 1)};
}

// All seven fields have the same type, so a row written in another order still compiles; the order
// here is the one expect_rows compares in.
struct Expected {
    Cents balance, principal, interest, accrued, end, paid, drop_in;
};

// A failed ASSERT leaves only this helper, not the test that called it. It stops the loop from
// indexing past the shorter of the two lists.
void expect_rows(const CentsSchedule& s, const std::vector<Expected>& rows) {
    ASSERT_EQ(s.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CentsRow& r = s.rows[i];
        const Expected& e = rows[i];
        EXPECT_EQ(r.number, static_cast<int>(i + 1));
        EXPECT_EQ((std::vector<Cents>{r.balance, r.principal, r.interest, r.accrued, r.end, r.paid,
                                      r.drop_in}),
                  (std::vector<Cents>{e.balance, e.principal, e.interest, e.accrued, e.end, e.paid,
                                      e.drop_in}))
            << "row " << i + 1;
    }
}

TEST(CentsRounding, HalfCentsRoundUp) {
    struct Case {
        Cents balance;
        std::int64_t rate;
        Cents interest;
    } cases[] = {
        {100, 600, 1},          // 0.5 cent
        {99, 600, 0},           // 0.495
        {300, 600, 2},          // 1.5
        {100100, 600, 501},     // 500.5
        {66900, 600, 335},      // 334.5
        {33534, 600, 168},      // 167.67
        {10000000, 800, 66667}, // 666.666...
        {0, 800, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formulas::period_interest(c.balance, c.rate), c.interest)
            << c.balance << " at " << c.rate;

    // A one-period loan pays 1.005 on 1.00 at 6 %: half a cent, up.
    EXPECT_EQ(formulas::level_payment(100, 600, 1), 101);
    EXPECT_EQ(formulas::level_payment(10000000, 800, 360), 73376);
    EXPECT_EQ(formulas::to_cents(2.675), 268);
    EXPECT_EQ(formulas::to_basis_points(8.5), 850);
    EXPECT_EQ(formulas::to_basis_points(99.59), 9959);
}

// Loans of one and two periods have payments that are plain fractions:
// A (d + r) / d and A (d + r)^2 / (d (2d + r)) cents, for the rate per period
// r / d. Many of them land exactly on a half cent, which goes up.
TEST(CentsSchedule, LevelPaymentRoundsItsExactValueHalfUp) {
    __extension__ typedef __int128 Wide;
    const auto half_up = [](Wide num, Wide den) { return static_cast<Cents>((2 * num + den) / (2 * den)); };
    const Wide d = 120000;
    std::mt19937_64 random(7);
    int ties = 0;
    for (int k = 0; k < 20000; ++k) {
        // Every other loan is made a tie of one period: an odd number of
        // 600.00 at an odd rate pays a half cent.
        const bool tie = k % 2 == 0;
        const Cents amount = tie ? 60000 * static_cast<Cents>(2 * (random() % 80000) + 1)
                                 : static_cast<Cents>(random() % 10000000000ULL) + 1;
        const std::int64_t rate = tie ? static_cast<std::int64_t>(2 * (random() % 4999) + 1)
                                      : static_cast<std::int64_t>(random() % 9999) + 1;
        const Wide one_num = Wide{amount} * (d + rate);
        ties += (2 * one_num) % (2 * d) == d ? 1 : 0;
        ASSERT_EQ(formulas::level_payment(amount, rate, 1), half_up(one_num, d))
            << amount << " " << rate;
        const Wide two_num = Wide{amount} * (d + rate) * (d + rate);
        ASSERT_EQ(formulas::level_payment(amount, rate, 2), half_up(two_num, d * (2 * d + rate)))
            << amount << " " << rate;
    }
    EXPECT_GE(ties, 10000);  // the sample holds ties, not only values clear of them
    EXPECT_EQ(formulas::level_payment(60000, 1673, 1), 60837);  // 608.365
}

// 1,001.00 at 6 % for 3 periods, worked by hand: the level payment is 337.01
// (337.0088...), the first two rows' interest is a half cent (500.5, 334.5),
// the last row pays what is left.
TEST(CentsSchedule, WorkedLoanWithHalfCents) {
    const CentsLoan l = loan_of(100100, 600, 3);
    ASSERT_EQ(l.payment, 33701);
    const CentsSchedule s = schedule_of(l);
    expect_rows(s, {{100100, 33200, 501, 501, 66900, 33701, 0},
                    {66900, 33366, 335, 836, 33534, 33701, 0},
                    {33534, 33534, 168, 1004, 0, 33702, 0}});
    EXPECT_EQ(s.interest_paid(), 1004);
    EXPECT_EQ(s.final_payment(), 33702);
    EXPECT_EQ(s.balance_after(0), 100100);
    EXPECT_EQ(s.balance_after(2), 33534);
    EXPECT_EQ(s.balance_after(3), 0);
    EXPECT_EQ(s.balance_after(9), 0);
}

TEST(CentsSchedule, DropInsComeOffTheBalanceAndNeverBelowZero) {
    CentsLoan l = loan_of(100100, 600, 3);
    l.drop_ins = CentsDropIns{.start = 1, .amount = 10000, .periods = 2};
    // Row 2's interest is 284.5 on 569.00; row 3 then pays off less than the
    // level payment.
    expect_rows(schedule_of(l), {{100100, 33200, 501, 501, 56900, 33701, 10000},
                                 {56900, 33416, 285, 786, 13484, 33701, 10000},
                                 {13484, 13484, 67, 853, 0, 13551, 0}});

    // A drop-in larger than what is left takes just that, and that row ends it.
    l.drop_ins = CentsDropIns{.start = 2, .amount = 50000, .periods = 5};
    const CentsSchedule s = schedule_of(l);
    expect_rows(s, {{100100, 33200, 501, 501, 66900, 33701, 0},
                    {66900, 33366, 335, 836, 0, 33701, 33534}});
    EXPECT_EQ(s.total_drop_ins(), 33534);
    EXPECT_EQ(s.drop_ins_applied(), 1);

    // From period 0 nothing is dropped in, as the screens' schedule does.
    l.drop_ins = CentsDropIns{.start = 0, .amount = 10000, .periods = 2};
    EXPECT_EQ(schedule_of(l).total_drop_ins(), 0);
}

// Each row's date is the one before it stepped by the month rule, stated on
// its own (support/month_rule.h); a schedule without a first date has none.
TEST(CentsSchedule, DatesFollowTheSchedulesRule) {
    namespace ch = std::chrono;
    for (const Date first :
         {ymd(2023, 1, 29), ymd(2024, 1, 31), ymd(2023, 3, 31), ymd(2024, 2, 1), Date{}}) {
        CentsLoan l = loan_of(5000000, 700, 40);
        l.first = first;
        const CentsSchedule s = schedule_of(l);
        ASSERT_EQ(s.rows.size(), 40u);
        ch::year_month_day date{ch::sys_days{ch::days{first.days()}}};
        bool memory = false;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const auto expected =
                first.empty()
                    ? values::kNoDay
                    : static_cast<std::int32_t>(ch::sys_days{date}.time_since_epoch().count());
            EXPECT_EQ(s.rows[i].day, expected) << first.to_string() << ", row " << i + 1;
            date = testing_support::month_rule_next(date, memory);
        }
    }
}

TEST(CentsSchedule, NoRowsBelowOnePeriod) {
    EXPECT_TRUE(schedule_of(loan_of(100000, 800, 0)).rows.empty());
    EXPECT_EQ(schedule_of(loan_of(100000, 800, 0)).final_payment(), 0);
}

// The oracle: the schedule from its definition, with exact quotients and
// remainders for the half-up rounding instead of the kernel's added half.
CentsSchedule oracle(const CentsLoan& l) {
    // Takes non-negative numbers only, since % follows the sign of the dividend. For 66900 at 600,
    // 40140000 / 120000 is 334 with 60000 left over; twice that reaches the divisor, so the result
    // is 335.
    auto half_up = [](Cents num, Cents den) {
        const Cents q = num / den, rem = num % den;
        return 2 * rem >= den ? q + 1 : q;
    };
    CentsSchedule s;
    Cents balance = l.amount, accrued = 0;
    int drops = 0;
    for (int i = 1; i <= l.term && balance > 0; ++i) {
        CentsRow r{.number = i, .balance = balance};
        r.interest = half_up(balance * l.rate, 120000);
        accrued += r.interest;
        r.accrued = accrued;
        // The term's last row clears the balance even if that takes more than the level payment,
        // such as 33702 against 33701. An earlier row is the last one once the payment covers
        // balance and interest.
        const bool last = i == l.term || balance + r.interest <= l.payment;
        r.paid = last ? balance + r.interest : l.payment;
        r.principal = r.paid - r.interest;
        Cents left = balance - r.principal;
        // A last row has nothing left to drop into. In other rows something is left after the
        // payment, and a drop-in that takes all of it brings the balance to 0 and ends the loop.
        if (!last && l.drop_ins && l.drop_ins->start >= 1 && i >= l.drop_ins->start &&
            drops < l.drop_ins->periods) {
            r.drop_in = left < l.drop_ins->amount ? left : l.drop_ins->amount;
            left -= r.drop_in;
            ++drops;
        }
        r.end = left;
        s.rows.push_back(r);
        balance = left;
    }
    return s;
}

TEST(CentsSchedule, InvariantsAndTheOracleOverManyLoans) {
    std::mt19937 gen(27);
    std::uniform_int_distribution<Cents> amount(1, 99999999);
    std::uniform_int_distribution<std::int64_t> rate(1, 9959);
    std::uniform_int_distribution<int> term(1, 900);
    std::uniform_int_distribution<int> coin(0, 2);
    int half_cents = 0;
    for (int k = 0; k < 400; ++k) {
        CentsLoan l = loan_of(amount(gen) * 100, rate(gen), term(gen));
        if (coin(gen) == 0)
            l.drop_ins = CentsDropIns{.start = term(gen) % l.term + 1,
                                      .amount = amount(gen) % 500000 * 100,
                                      .periods = term(gen)};
        const CentsSchedule s = schedule_of(l);
        ASSERT_FALSE(s.rows.empty());
        Cents principals = 0, drops = 0, interest = 0;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const CentsRow& r = s.rows[i];
            ASSERT_EQ(r.principal + r.interest, r.paid) << k << " row " << i + 1;
            ASSERT_GE(r.end, 0);
            if (i + 1 < s.rows.size()) {
                ASSERT_EQ(r.paid, l.payment);
                ASSERT_EQ(s.rows[i + 1].balance, r.end);
            }
            half_cents += (r.balance * l.rate) % 120000 == 60000 ? 1 : 0;
            principals += r.principal;
            drops += r.drop_in;
            interest += r.interest;
        }
        EXPECT_EQ(principals + drops, l.amount) << k;
        EXPECT_EQ(s.rows.back().end, 0) << k;
        EXPECT_EQ(s.interest_paid(), interest) << k;
        EXPECT_LE(s.rows.size(), static_cast<std::size_t>(l.term));
        // Paid off before the term only by a last payment no larger than the others.
        if (s.rows.size() < static_cast<std::size_t>(l.term)) {
            EXPECT_LE(s.final_payment(), l.payment) << k;
        }

        const CentsSchedule o = oracle(l);
        ASSERT_EQ(s.rows.size(), o.rows.size()) << k;
        for (std::size_t i = 0; i < o.rows.size(); ++i) {
            const CentsRow &a = s.rows[i], &b = o.rows[i];
            ASSERT_EQ((std::vector<Cents>{a.balance, a.principal, a.interest, a.accrued, a.end,
                                          a.paid, a.drop_in}),
                      (std::vector<Cents>{b.balance, b.principal, b.interest, b.accrued, b.end,
                                          b.paid, b.drop_in}))
                << k << " row " << i + 1;
        }
    }
    // The sweep met rows whose interest is exactly half a cent.
    EXPECT_GT(half_cents, 0);
}

TEST(CentsSchedule, TableShowsExactlyTheCents) {
    const CentsSchedule s = schedule_of(loan_of(100100, 600, 3));
    const values::Table t = formulas::cents_table(s, true);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(t[2].size(), 8u);
    EXPECT_EQ(std::get<std::string>(t[2][0]), "   3");
    EXPECT_EQ(std::get<double>(t[0][2]), 1001.00);
    EXPECT_EQ(std::get<double>(t[2][7]), 337.02);
    EXPECT_EQ(formulas::cents_table(s, false)[0].size(), 7u);
}

}  // namespace
