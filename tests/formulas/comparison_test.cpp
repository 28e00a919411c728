#include "formulas/comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "formulas/formulas.h"

namespace {

using formulas::ComparisonSteps;

TEST(ComparisonSteps, NineStepsAroundTheBaseWithNegativesBelowItAsZero) {
    struct Case {
        const char* what;
        double base, range;
        ComparisonSteps want;
    };
    const Case cases[] = {
        {"50000 by 10000",
         50000,
         10000,
         {10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000}},
        {"20000 by 10000", 20000, 10000, {0, 0, 0, 10000, 20000, 30000, 40000, 50000, 60000}},
        {"rate 2 by 1", 2, 1, {0, 0, 0, 1, 2, 3, 4, 5, 6}},
        {"zero range", 7.5, 0, {7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5}},
        // A step below the base is only cut at 0 when negative: exactly 0 stays.
        {"40000 by 10000",
         40000,
         10000,
         {0, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formulas::comparison_steps(c.base, c.range), c.want);
    }
    // Rate 10 by 0.01: 9.96 to 10.04, as exactly as the arithmetic gives them.
    const ComparisonSteps r = formulas::comparison_steps(10, 0.01);
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(r[k], 10 + (k - 4) * 0.01) << k;
}

double cell(const values::Table& grid, int row, int col) {
    return std::get<double>(grid.at(row).at(col));
}

TEST(ComparisonGrid, AmountThenUnroundedPaymentsAtEachRate) {
    const ComparisonSteps amounts = formulas::comparison_steps(20000, 10000);
    const ComparisonSteps rates = formulas::comparison_steps(2, 1);
    const values::Table grid = formulas::comparison_grid(amounts, rates, 360);
    ASSERT_EQ(grid.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(grid[i].size(), 10u);
        EXPECT_EQ(cell(grid, i, 0), amounts[i]);
        for (int j = 0; j < 9; ++j) {
            // Zero rates and zero amounts give 0, not amount / term.
            if (amounts[i] == 0 || rates[j] == 0) {
                EXPECT_EQ(cell(grid, i, j + 1), 0.0) << i << "," << j;
            } else {
                EXPECT_EQ(cell(grid, i, j + 1), formulas::PMTAMT(amounts[i], rates[j] / 100, 360));
            }
        }
    }
    // Row 5, column 6: the base amount at the base rate, unrounded.
    EXPECT_NEAR(cell(grid, 4, 5), 73.92389454, 1e-8);
    // 60000 at 6 %: the last cell.
    EXPECT_NEAR(cell(grid, 8, 9), 359.73031509, 1e-8);
}

TEST(ComparisonGrid, FractionalTermAndZeroRanges) {
    const values::Table half = formulas::comparison_grid(formulas::comparison_steps(1000, 0),
                                                         formulas::comparison_steps(12, 0), 0.5);
    // Half a period: the payment is larger than the whole amount.
    const double p = formulas::PMTAMT(1000, 0.12, 0.5);
    EXPECT_GT(p, 1000);
    for (const auto& row : half) {
        EXPECT_EQ(std::get<double>(row[0]), 1000.0);
        for (int j = 1; j < 10; ++j) EXPECT_EQ(std::get<double>(row[j]), p);
    }
}

TEST(ComparisonHeadings, LoanAmountThenSevenBlanksAndTheRate) {
    const auto h = formulas::comparison_headings(formulas::comparison_steps(10, 0.01));
    ASSERT_EQ(h.size(), 10u);
    EXPECT_EQ(h[0], "    Loan Amount ");
    const char* want[] = {"9.96",  "9.97",  "9.98",  "9.99", "10.00",
                          "10.01", "10.02", "10.03", "10.04"};
    for (int j = 0; j < 9; ++j) EXPECT_EQ(h[j + 1], std::string(7, ' ') + want[j] + " %");

    // Rates of 100 and more do not fit five places: asterisks.
    const auto wide = formulas::comparison_headings(formulas::comparison_steps(99.59, 99.99));
    EXPECT_EQ(wide[1], "       0.00 %");
    EXPECT_EQ(wide[5], "       99.59 %");
    EXPECT_EQ(wide[6], "       ***** %");
    EXPECT_EQ(wide[9], "       ***** %");
}

}  // namespace
