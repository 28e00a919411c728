// The engine's extra payments beyond the drop-in worksheet's one run: runs
// taken every few payments, several runs meeting in one row, and the plain
// schedule's tally of them.
#include "formulas/schedule_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dates.h"

namespace {

using formulas::Cents;
using testing_support::ymd;

// 12,000.00 at 12 % over 24 payments, with 100.00 from payment 3 every 4th
// payment (5 of them) and 250.00 once with payment 7.
formulas::Loan with_extras(formulas::Rounding rounding) {
    return {.amount = 12000,
            .rate = 0.12,
            .term = 24,
            .first = ymd(2025, 1, 15),
            .rounding = rounding,
            .extras = {{.amount = 100, .from = 3, .every = 4, .count = 5},
                       {.amount = 250, .from = 7, .every = 1, .count = 1}}};
}

TEST(ScheduleEngine, ExtraRunsComeWithTheirPaymentsAndMeetInOneRow) {
    const formulas::CentsSchedule s =
        formulas::cents_schedule(with_extras(formulas::Rounding::cents));
    std::vector<Cents> extras;
    for (const formulas::CentsRow& r : s.rows) extras.push_back(r.drop_in);
    // Rows 3, 7 (both runs), 11, 15 and 19; none after the fifth.
    std::vector<Cents> expected(s.rows.size(), 0);
    for (int row : {3, 11, 15, 19}) expected[static_cast<std::size_t>(row - 1)] = 10000;
    expected[6] = 35000;
    ASSERT_GE(s.rows.size(), 19u);
    EXPECT_EQ(extras, expected);

    // Worked from the definition: each row's interest on its balance, the
    // level payment, the extras off what is left, the last row the rest.
    Cents balance = 1200000;
    for (const formulas::CentsRow& r : s.rows) {
        ASSERT_EQ(r.balance, balance) << r.number;
        const Cents interest = (balance + 50) / 100;  // 1 % a month, half up
        ASSERT_EQ(r.interest, interest) << r.number;
        const bool last = &r == &s.rows.back();
        balance = last ? 0 : balance + interest - s.payment - r.drop_in;
        ASSERT_EQ(r.end, balance) << r.number;
    }
    EXPECT_EQ(s.payment, 56488);  // 564.88: PMT(1 %, 24, -12000)
    EXPECT_LT(s.rows.size(), 24u);
}

TEST(ScheduleEngine, PlainScheduleTalliesTheExtrasItTook) {
    values::Schedule s;
    const formulas::ExtraTally tally =
        formulas::plain_schedule_into(s, with_extras(formulas::Rounding::plain));
    EXPECT_EQ(tally.taken, 6);
    EXPECT_DOUBLE_EQ(tally.total, 750);
    // Row 7 ends 350 below the balance less its principal.
    const values::ScheduleRow& r = s.rows()[6];
    EXPECT_DOUBLE_EQ(r.balance - r.principal - r.end, 350);
    EXPECT_EQ(s.rows()[7].balance, r.end);
}

}  // namespace
