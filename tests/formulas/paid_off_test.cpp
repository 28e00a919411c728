// Where a plain schedule stops: at the row that leaves less than half a cent.
// The loans below, found by a random search, left a trace of a cent's
// billionths after their last row, and went on with a row that repaid 0.00.
#include "values/paid_off.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formulas/schedule_engine.h"
#include "support/dates.h"
#include "values/schedule.h"

namespace {

using formulas::Loan;
using formulas::Method;
using testing_support::ymd;

struct NoisyLoan {
    std::string name;
    Loan loan;
    std::size_t rows;  // up to the one that pays the loan off, one fewer than before
};

// A drop-in: `extra` with every payment from `start` on.
Loan drop_in(double amount, double percent, double term, int per_year, Method method, double extra,
             long start) {
    return {.amount = amount,
            .rate = percent / 100,
            .term = term,
            .first = ymd(2027, 1, 1),
            .extras = {{.amount = extra, .from = start, .every = 1, .count = 9999}},
            .per_year = per_year,
            .method = method};
}

std::vector<NoisyLoan> noisy_loans() {
    using enum Method;
    // 20,000 over 60 repays 333.33... a row; from row 6 the 500.00 more
    // make 833.33..., 22 of which pay the 18,333.33... then left.
    std::vector<NoisyLoan> v{
        {"equal_20000_7_60_extra_500_from_6", drop_in(20000, 7, 60, 12, equal_principal, 500, 6),
         27},
        {"equal_10000_28_60_twice_monthly", drop_in(10000, 28, 60, 24, equal_principal, 250, 11),
         30},
        {"equal_20000_9_360", drop_in(20000, 9, 360, 12, equal_principal, 100, 347), 351},
        {"equal_100_14_18_225", drop_in(100, 14.18, 225, 12, equal_principal, 3, 40), 63},
        {"equal_100000_5_97_half_yearly", drop_in(100000, 5.97, 120, 2, equal_principal, 500, 49),
         93},
        {"equal_100_21_96_weekly", drop_in(100, 21.96, 55, 52, equal_principal, 5, 41), 44},
        {"level_20000_16_7_every_two_weeks", drop_in(20000, 16.7, 338, 26, level, 50, 157), 268},
        {"equal_5000_11_by_the_day", drop_in(5000, 11, 60, 12, equal_principal, 40, 24), 48},
        {"equal_20000_yearly_rate_change", drop_in(20000, 4.82, 36, 1, equal_principal, 1000, 23),
         27},
    };
    v[7].loan.compounding = formulas::RateCompounding::daily;
    v[8].loan.rate_changes = {{.at = 23, .rate = 0.0896}};
    return v;
}

class PaidOff : public testing::TestWithParam<NoisyLoan> {};

TEST_P(PaidOff, TheLastRowPaysTheLoanOffAndNoRowRepaysNothing) {
    const NoisyLoan& c = GetParam();
    values::Schedule s;
    formulas::plain_schedule_into(s, c.loan);
    ASSERT_GT(s.filled(), 1u);
    const std::size_t last = s.filled() - 1;
    for (std::size_t i = 0; i < last; ++i)
        EXPECT_GE(s.row(i).end, values::kLeastOwed) << "row " << i + 1 << " paid the loan off";
    EXPECT_GE(s.row(last).balance, values::kLeastOwed);
    EXPECT_LT(s.row(last).end, values::kLeastOwed);
    EXPECT_LT(s.filled(), static_cast<std::size_t>(c.loan.term));
    EXPECT_EQ(s.filled(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(NoisyLoans, PaidOff, testing::ValuesIn(noisy_loans()),
                         [](const testing::TestParamInfo<NoisyLoan>& p) { return p.param.name; });

}  // namespace
