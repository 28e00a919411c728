/*
 * Checks that cutting a schedule after reset(5) and two pushes leaves two rows, and that an
 * untouched schedule cuts to zero.
 */
#include "values/schedule.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using values::Schedule;

TEST(Schedule, CutKeepsTheFilledRows) {
    Schedule t;
    t.reset(5);
    t.push({.balance = 1, .principal = 0, .interest = 0, .accrued = 0, .end = 1, .day = 0, .number = 1});
    t.push({.balance = 2, .principal = 0, .interest = 0, .accrued = 0, .end = 2, .day = 0, .number = 2});
    EXPECT_EQ(t.cut_to_filled(), 2u);
    EXPECT_EQ(t.size(), 2u);
    // Row index 1 is the second row pushed.
    EXPECT_EQ(std::get<double>(t.cell(1, 2)), 2.0);  // the balance column
    Schedule empty;
    EXPECT_EQ(empty.cut_to_filled(), 0u);
}

}  // namespace
