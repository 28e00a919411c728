/*
 * Checks the table that sets seven standard terms, 1 to 30 years, beside a payback of chosen
 * length and payment. Each row's total is its interest plus the amount, and its difference is
 * taken against the level payments over the payback term. The tests recompute these links with
 * PMTAMT and pin some rows to fixed figures.
 */
#include "formulas/compterm.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "formulas/formulas.h"

namespace {

// A text cell, such as the years in column 0, makes std::get throw, so the test fails instead of
// reading a wrong number.
double num(const values::Row& row, std::size_t k) {
    return std::get<double>(row.at(k));
}

// 100,000 at 10 % paid back with 1,000 a month in 216 periods.
TEST(Compterm, StandardTermsBesideThePayback) {
    const values::Table t = formulas::COMPTERM(100000, 0.10, 216, 1000);
    ASSERT_EQ(t.size(), 7u);
    const char* years[] = {"   1", "   5", "  10", "  15", "  20", "  25", "  30"};
    const double paid216 = formulas::PMTAMT(100000, 0.10, 216) * 216;
    for (std::size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(years[k]);
        ASSERT_EQ(t[k].size(), 6u);
        EXPECT_EQ(std::get<std::string>(t[k][0]), years[k]);
        EXPECT_EQ(num(t[k], 1), 100000);
        EXPECT_DOUBLE_EQ(num(t[k], 3), num(t[k], 2) + 100000);
        EXPECT_EQ(num(t[k], 4), 216000);  // what the chosen payment costs, every row
        // Not column 4 less column 5: the level payments over 216, not 1,000 each.
        EXPECT_DOUBLE_EQ(num(t[k], 5), num(t[k], 3) - paid216);
    }
    EXPECT_NEAR(num(t[0], 2), 5499.06, 0.005);
    EXPECT_NEAR(num(t[0], 3), 105499.06, 0.005);
    // 105,499.06 over one year less about 215,966.23 over 216 payments: negative where the
    // standard term costs less.
    EXPECT_NEAR(num(t[0], 5), -110467.17, 0.005);
    EXPECT_NEAR(num(t[6], 2), 215925.77, 0.005);
    EXPECT_NEAR(num(t[6], 3), 315925.77, 0.005);
    EXPECT_NEAR(num(t[6], 5), 99959.53, 0.005);
    EXPECT_NEAR(num(t[3], 2), formulas::PMTAMT(100000, 0.10, 180) * 180 - 100000, 1e-6);
}

// The payback term of the table is the one given, 660 included.
TEST(Compterm, WhatYouPaidFollowsThePaybackTerm) {
    const values::Table t = formulas::COMPTERM(100000, 0.12, 660, 1000);
    // 660 payments of 1,000, shown in the 10-year row as in the others.
    EXPECT_EQ(num(t[2], 4), 660000);
    EXPECT_NEAR(
        num(t[2], 5),
        formulas::PMTAMT(100000, 0.12, 120) * 120 - formulas::PMTAMT(100000, 0.12, 660) * 660,
        1e-6);
}

// The headings take the rate in percent, 10, where the table takes the fraction 0.10. One blank
// precedes the figure whatever its width.
TEST(Compterm, HeadingsNameTheRate) {
    EXPECT_EQ(formulas::compterm_headings(10),
              (std::vector<std::string>{"  Term (Yrs.)", "   Loan Amt.", " 10.00% Interest",
                                        "   Total Amount", " What You Paid", "   Difference"}));
    EXPECT_EQ(formulas::compterm_headings(7.5)[2], " 7.50% Interest");
    EXPECT_EQ(formulas::compterm_headings(99.59)[2], " 99.59% Interest");
}

}  // namespace
