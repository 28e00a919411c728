/*
 * Checks the schedule that AMORTIZE builds from a first date, amount, yearly rate and term, and
 * the drop-in fields it updates as it goes. Most tests get their payment from PMTAMT, so a
 * whole-number term should bring the balance to zero on its last row. Cells are read back through
 * small typed helpers, and two lengths are kept apart: the rows the term allots and the rows
 * filled before the loan is paid off. The fields are passed by reference and changed by the call,
 * so a test that reuses them starts from what the previous call left.
 */
#include "formulas/amortize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/formulas.h"
#include "support/cents.h"
#include "support/dates.h"

namespace {

using testing_support::cents;
using testing_support::ymd;
using values::Date;
using Table = values::Schedule;

// Cell positions within a row, used directly as the index into the table, so the order has to
// match the schedule's columns. NUMBER holds text, DATE a Date and the rest doubles; asking
// std::get for the wrong type throws.
enum Column { NUMBER, DATE, BALANCE, PRINCIPAL, INTEREST, ACCRUED, END_BALANCE };

double num(const Table& t, std::size_t row, Column c) {
    return std::get<double>(t.cell(row, c));
}
Date date(const Table& t, std::size_t row) {
    return std::get<Date>(t.cell(row, DATE));
}
std::string text(const Table& t, std::size_t row) {
    return std::get<std::string>(t.cell(row, NUMBER));
}

// Positional: after the payment come the drop-in switch, start row, amount, drop-ins left and
// running total.
formulas::ScheduleFields plain(double payment) {
    return {payment, false, 0, 0, 0, 0};
}

// A schedule without drop-ins at the loan's own monthly payment.
Table monthly(Date first, double amount, double rate, double term) {
    // The fields are local, so whatever AMORTIZE writes back to them is dropped here.
    auto f = plain(formulas::PMTAMT(amount, rate, term));
    return formulas::AMORTIZE(f, first, amount, rate, term);
}

// Rows written before the balance ran out, which can be fewer than size(). The check inside is
// non-fatal, so callers still assert on the returned count before indexing.
std::size_t filled_rows(const Table& t) {
    EXPECT_LE(t.filled(), t.size());
    return t.filled();
}

TEST(Amortize, ThirtyYearLoanAtEightPercent) {
    auto f = plain(733.764573879378);
    const Table t = formulas::AMORTIZE(f, ymd(2024, 2, 1), 100000, 0.08, 360);
    ASSERT_EQ(t.size(), 360u);
    ASSERT_EQ(filled_rows(t), 360u);

    EXPECT_EQ(text(t, 0), "   1");
    EXPECT_EQ(date(t, 0), ymd(2024, 2, 1));
    EXPECT_EQ(num(t, 0, BALANCE), 100000.0);
    EXPECT_EQ(cents(num(t, 0, PRINCIPAL)), 6710);
    EXPECT_EQ(cents(num(t, 0, INTEREST)), 66667);
    EXPECT_EQ(cents(num(t, 0, ACCRUED)), 66667);
    EXPECT_EQ(cents(num(t, 0, END_BALANCE)), 9993290);

    EXPECT_EQ(date(t, 1), ymd(2024, 3, 1));
    // Compared exactly, not in cents: the end balance must be carried into the next row unrounded.
    EXPECT_EQ(num(t, 1, BALANCE), num(t, 0, END_BALANCE));
    EXPECT_EQ(cents(num(t, 1, BALANCE)), 9993290);
    EXPECT_EQ(num(t, 1, ACCRUED), num(t, 0, INTEREST) + num(t, 1, INTEREST));

    EXPECT_EQ(text(t, 11), "  12");
    EXPECT_EQ(text(t, 359), " 360");
    EXPECT_EQ(date(t, 359), ymd(2054, 1, 1));
    EXPECT_NEAR(num(t, 359, END_BALANCE), 0.0, 0.005);
    // Nothing is rounded along the way: the first interest is a full-precision third.
    EXPECT_NE(num(t, 0, INTEREST), 666.67);
}

struct DateCase {
    Date first;
    std::vector<std::string> dates;
};

// A 29th cut short by February returns in March, but a 30th or 31st cut short keeps the February
// day: 01/31/2023 gives 02/28, then 03/28. Outside February a missing day spills over instead, so
// 03/31/2023 is followed by 05/01 and April gets no payment.
TEST(Amortize, PaymentDatesFollowTheMonthRule) {
    const DateCase cases[] = {
        {ymd(2023, 1, 29), {"01/29/2023", "02/28/2023", "03/29/2023", "04/29/2023"}},
        {ymd(2024, 1, 29), {"01/29/2024", "02/29/2024", "03/29/2024"}},
        {ymd(2023, 1, 30), {"01/30/2023", "02/28/2023", "03/28/2023"}},
        {ymd(2024, 1, 30), {"01/30/2024", "02/29/2024", "03/29/2024"}},
        {ymd(2023, 1, 31), {"01/31/2023", "02/28/2023", "03/28/2023", "04/28/2023"}},
        {ymd(2000, 2, 1), {"02/01/2000", "03/01/2000"}},
        {ymd(2000, 1, 28), {"01/28/2000", "02/28/2000", "03/28/2000"}},
        {ymd(2023, 3, 31), {"03/31/2023", "05/01/2023", "06/01/2023"}},
        {ymd(2023, 11, 30), {"11/30/2023", "12/30/2023", "01/30/2024", "02/29/2024", "03/29/2024"}},
        {ymd(1900, 1, 29), {"01/29/1900", "02/28/1900", "03/29/1900"}},
    };
    for (const auto& c : cases) {
        // The term is the number of dates listed, so the table ends exactly where the list does.
        const Table t = monthly(c.first, 100000, 0.08, static_cast<double>(c.dates.size()));
        ASSERT_EQ(filled_rows(t), c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            EXPECT_EQ(date(t, i).to_string(), c.dates[i])
                << "from " << c.first.to_string() << ", row " << i + 1;
        }
    }
}

TEST(Amortize, DaysUpToThe28thRecurEveryMonth) {
    for (unsigned day = 1; day <= 28; ++day) {
        const Table t = monthly(ymd(2023, 5, day), 100000, 0.08, 900);
        ASSERT_EQ(filled_rows(t), 900u);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const Date d = date(t, i);
            // Months counted from year 0 with January as 0, so division gives the year and the
            // remainder the month. Row 9 (i = 8) is 24276 + 4 + 8 = 24288, which is January 2024.
            const std::size_t months = 2023 * 12 + 4 + i;
            ASSERT_EQ(d.day(), day) << "row " << i + 1;
            ASSERT_EQ(d.month(), months % 12 + 1) << "row " << i + 1;
            ASSERT_EQ(static_cast<std::size_t>(d.year()), months / 12) << "row " << i + 1;
        }
    }
}

TEST(Amortize, The29thComesBackAfterEveryShortFebruary) {
    const Table t = monthly(ymd(2023, 1, 29), 100000, 0.08, 120);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Date d = date(t, i);
        const bool short_feb = d.month() == 2 && !Date::is_leap(d.year());
        EXPECT_EQ(d.day(), short_feb ? 28u : 29u) << d.to_string();
    }
}

// The fraction of a term is cut off, not rounded, and a term below 1 gives an empty table.
TEST(Amortize, TermSetsTheNumberOfRows) {
    struct Case {
        double term;
        std::size_t rows;
    };
    for (const Case c :
         {Case{1, 1}, Case{12.75, 12}, Case{2.5, 2}, Case{0.99, 0}, Case{0, 0}, Case{-3, 0}}) {
        auto f = plain(formulas::PMTAMT(10000, 0.10, c.term));
        // A leftover total, to show that the call clears it even when there are no rows to fill.
        f.TOT_DROP = 123;
        const Table t = formulas::AMORTIZE(f, ymd(2024, 2, 1), 10000, 0.10, c.term);
        EXPECT_EQ(t.size(), c.rows) << c.term;
        EXPECT_EQ(filled_rows(t), c.rows) << c.term;
        EXPECT_EQ(f.TOT_DROP, 0.0) << c.term;
    }
}

TEST(Amortize, ATermPastTheLongestScheduleIsRefused) {
    auto f = plain(100);
    // Checks size() only, since a payment of 100 may clear the loan well before the last allotted
    // row.
    EXPECT_EQ(
        formulas::AMORTIZE(f, ymd(2024, 2, 1), 10000, 0.10, formulas::kMaxScheduleTerm).size(),
        static_cast<std::size_t>(formulas::kMaxScheduleTerm));
    for (double term :
         {formulas::kMaxScheduleTerm + 1, 1e12, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(formulas::AMORTIZE(f, ymd(2024, 2, 1), 10000, 0.10, term), std::domain_error)
            << term;
    }
    // NaN is not refused like the terms above; it yields an empty schedule.
    EXPECT_TRUE(formulas::AMORTIZE(f, ymd(2024, 2, 1), 10000, 0.10, std::nan("")).empty());
}

TEST(Amortize, OnePeriodPaysTheWholeLoan) {
    // One month at 12 % a year is 1 %, so 100.00 interest on 10,000, and the rest of the payment
    // is the whole principal.
    const Table t = monthly(ymd(2024, 2, 1), 10000, 0.12, 1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(cents(num(t, 0, INTEREST)), 10000);
    EXPECT_EQ(cents(num(t, 0, PRINCIPAL)), 1000000);
    EXPECT_NEAR(num(t, 0, END_BALANCE), 0.0, 1e-9);
}

TEST(Amortize, FractionalTermLeavesTheBalanceTheWholeRowsDoNotPay) {
    // The payment of 12.75 periods is smaller than that of 12; the schedule has no
    // 13th row and no adjusted last payment, so some of the loan is left.
    const Table t = monthly(ymd(2024, 2, 1), 10000, 0.10, 12.75);
    ASSERT_EQ(filled_rows(t), 12u);
    EXPECT_GT(num(t, 11, END_BALANCE), 100.0);
}

// At a zero rate the first payment of 1000 clears the loan. The table keeps its six allotted rows,
// but only one is filled.
TEST(Amortize, StopsAtAnEndBalanceOfZero) {
    auto f = plain(1000);
    const Table t = formulas::AMORTIZE(f, ymd(2024, 2, 1), 1000, 0.0, 6);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(filled_rows(t), 1u);
    EXPECT_EQ(num(t, 0, END_BALANCE), 0.0);
}

TEST(Amortize, DropInsOfTheQuotedCase) {
    const double pmt = formulas::PMTAMT(100000, 0.08, 360);
    formulas::ScheduleFields f{pmt, true, 1, 1000, 2, 0};
    const Table t = formulas::AMORTIZE(f, ymd(2024, 2, 1), 100000, 0.08, 360);
    const Table base = monthly(ymd(2024, 2, 1), 100000, 0.08, 360);

    EXPECT_EQ(f.TOT_DROP, 2000.0);
    EXPECT_EQ(f.DROP_PER, 0.0);
    for (std::size_t i : {0u, 1u}) {
        // Exact equality depends on subtracting in the schedule's own order, principal first and
        // then the drop-in.
        EXPECT_EQ(num(t, i, END_BALANCE), num(t, i, BALANCE) - num(t, i, PRINCIPAL) - 1000.0)
            << "row " << i + 1;
    }
    EXPECT_EQ(num(t, 2, END_BALANCE), num(t, 2, BALANCE) - num(t, 2, PRINCIPAL));
    // Against the plain schedule: row 1 ends 1000 lower, row 2 also carries row 1's
    // drop-in and the interest it saved.
    EXPECT_NEAR(num(base, 0, END_BALANCE) - num(t, 0, END_BALANCE), 1000.0, 1e-6);
    // Two drop-ins of 1000 plus a month's interest saved on the first, 1000 * 0.08 / 12 = 6.67,
    // make 2006.67.
    EXPECT_EQ(cents(num(base, 1, END_BALANCE) - num(t, 1, END_BALANCE)), 200667);

    const std::size_t n = filled_rows(t);
    EXPECT_LT(n, 360u);
    EXPECT_GT(n, 300u);
    // The last payment is not trimmed to fit, so the closing balance may fall below zero; the row
    // before it must still owe something.
    EXPECT_LE(num(t, n - 1, END_BALANCE), 0.0);
    EXPECT_GT(num(t, n - 2, END_BALANCE), 0.0);

    // Each call starts its total afresh; with no drop-ins left the schedule runs full.
    const Table again = formulas::AMORTIZE(f, ymd(2024, 2, 1), 100000, 0.08, 360);
    EXPECT_EQ(f.TOT_DROP, 0.0);
    EXPECT_EQ(filled_rows(again), 360u);
}

TEST(Amortize, DropInsApplyFromTheStartRowWhileAnyAreLeft) {
    struct Case {
        bool dropin;
        double start, per;
        std::vector<std::size_t> rows;  // payment numbers that get a drop-in
        // DROP_PER after the call: it counts down once per drop-in applied and stays untouched if
        // none is.
        double per_after;
    };
    const Case cases[] = {
        {true, 3, 2, {3, 4}, 0}, {true, 5, 1, {5}, 0},
        {true, 10, 3, {}, 3},  // past the term: never switched on
        {true, 0, 3, {}, 3},     {false, 1, 2, {}, 2},
    };
    for (const auto& c : cases) {
        formulas::ScheduleFields f{
            formulas::PMTAMT(10000, 0.10, 8), c.dropin, c.start, 500, c.per, 0};
        const Table t = formulas::AMORTIZE(f, ymd(2024, 2, 1), 10000, 0.10, 8);
        std::vector<std::size_t> got;
        for (std::size_t i = 0; i < filled_rows(t); ++i) {
            // Without a drop-in the end balance equals this difference to the last bit, so any
            // inequality marks a row that received one.
            if (num(t, i, END_BALANCE) != num(t, i, BALANCE) - num(t, i, PRINCIPAL))
                got.push_back(i + 1);
        }
        EXPECT_EQ(got, c.rows) << "start " << c.start << ", per " << c.per << ", dropin "
                               << c.dropin;
        EXPECT_EQ(f.DROP_PER, c.per_after);
        EXPECT_EQ(f.TOT_DROP, 500.0 * static_cast<double>(c.rows.size()));
    }
}

TEST(Amortize, RandomLoansPayOffToTheCent) {
    // A fixed seed repeats the same loans from run to run with a given standard library;
    // reordering the draws below would change them all.
    std::mt19937 rng(20240201);
    std::uniform_real_distribution<double> amount_of(100.0, 1'000'000.0);
    std::uniform_real_distribution<double> rate_of(0.005, 0.20);
    std::uniform_int_distribution<int> term_of(1, 900);
    for (int k = 0; k < 400; ++k) {
        const double amount = amount_of(rng);
        const double rate = rate_of(rng);
        const double term = term_of(rng);
        const Table t = monthly(ymd(2024, 2, 1), amount, rate, term);
        SCOPED_TRACE(testing::Message() << amount << " at " << rate << " for " << term);
        // Guards against rounding error bringing the balance to zero a row early, which would
        // leave the last row unfilled.
        ASSERT_EQ(filled_rows(t), t.size());
        double principal = 0.0;
        for (std::size_t i = 0; i < t.size(); ++i) principal += num(t, i, PRINCIPAL);
        EXPECT_NEAR(num(t, t.size() - 1, END_BALANCE), 0.0, 0.01);
        EXPECT_NEAR(principal, amount, 0.01);
    }
}

}  // namespace
