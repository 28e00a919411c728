// Payments in advance and a residual on payment, amount and rate: the
// schedule's shape and the refusals (the figures are checked against the npm
// package `financial` in tests/financial).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = cli_test::lines_of(cli_test::table_of(csv), "\r\n");
    for (std::size_t k = 1; k < lines.size(); ++k) rows.push_back(testing_support::csv_fields(lines[k]));
    return rows;
}

TEST(Annuity, InAdvanceTheFirstRowHasNoInterestAndTheResidualIsOwedAtTheEnd) {
    const std::vector<std::string> lease{"payment", "--amount", "30000", "--rate", "5", "--term",
                                         "36", "--in-advance", "--residual", "12000",
                                         "--schedule", "--format", "csv"};
    const auto plain = run(lease);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto rows = rows_of(plain.out);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows[0][4], "0.00");      // paid on the funding date
    EXPECT_EQ(rows[0][3], "587.03");  // all of it principal
    // The balance after the last payment, one period before the residual is
    // due: 12,000 / (1 + 5 % / 12).
    EXPECT_EQ(rows.back()[6], "11950.21");
    std::vector<std::string> cents = lease;
    cents.insert(cents.end(), {"--rounding", "cents"});
    const auto c = run(cents);
    ASSERT_EQ(c.status, 0) << c.err;
    const auto crows = rows_of(c.out);
    EXPECT_EQ(crows[0][4], "0.00");
    EXPECT_EQ(crows.back()[6], "0.00");  // the last row pays it
    long long principal = 0;
    for (const auto& r : crows) principal += std::llround(std::stod(r[3]) * 100);
    EXPECT_EQ(principal, 3000000);
    // Arrears with a residual, unrounded: the last end balance is the residual.
    const auto arrears = run({"payment", "--amount", "30000", "--rate", "5", "--term", "36",
                              "--residual", "12000", "--schedule", "--format", "csv"});
    EXPECT_EQ(rows_of(arrears.out).back()[6], "12000.00");
}

TEST(Annuity, AResidualWithAnOddFirstPeriodIsOwedAfterTheLastPayment) {
    // 30,000 at 6 % funded 12/20/2026, first payment 02/15/2027: one month
    // and 26 odd days (f = 26 / 30); 12,000 owed with payment 36.
    const std::vector<std::string> loan{"payment", "--amount", "30000", "--rate", "6", "--term",
                                        "36", "--residual", "12000", "--first", "2027-02-15",
                                        "--funded", "2026-12-20", "--schedule", "--format", "csv"};
    const double i = 0.005, f = 26.0 / 30, v = 1 / (1 + i);
    const double sum = v * (1 - std::pow(v, 36)) / (1 - v) / (1 + f * i);
    const double owed = 12000 * std::pow(v, 36) / (1 + f * i);
    const double payment = (30000 - owed) / sum;
    const auto plain = run(loan);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto rows = rows_of(plain.out);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_NEAR(std::stod(rows[1][3]) + std::stod(rows[1][4]), payment, 0.006);
    EXPECT_NEAR(std::stod(rows[0][4]), 30000 * ((1 + f * i) * (1 + i) - 1), 0.006);
    EXPECT_EQ(rows.back()[6], "12000.00");  // owed until it falls due
    std::vector<std::string> cents = loan;
    cents.insert(cents.end(), {"--rounding", "cents"});
    const auto c = run(cents);
    ASSERT_EQ(c.status, 0) << c.err;
    const auto crows = rows_of(c.out);
    EXPECT_EQ(crows.back()[6], "0.00");  // the last row pays it
    EXPECT_GT(std::stod(crows.back()[7]), 12000 + payment - 1);
    long long principal = 0;
    for (const auto& r : crows) principal += std::llround(std::stod(r[3]) * 100);
    EXPECT_EQ(principal, 3000000);
}

TEST(Annuity, RefusalsNameBothOptions) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const std::vector<Case> kCases{
        {{"payment", "--amount", "1000", "--rate", "5", "--term", "26", "--per-year", "26",
          "--accelerated", "--in-advance"},
         {"--in-advance", "--accelerated"}},
        {{"payment", "--amount", "1000", "--rate", "5", "--term", "12", "--compounding", "daily",
          "--residual", "100"},
         {"--residual", "--compounding daily"}},
        {{"payment", "--amount", "1000", "--rate", "5", "--term", "12", "--residual", "-1"},
         {"--residual"}},
        {{"rate", "--amount", "1000", "--payment", "50", "--term", "12", "--residual", "300"},
         {"--payment", "residual"}},
        // Paid in advance, the first payment is on the funding date.
        {{"payment", "--amount", "1000", "--rate", "5", "--term", "12", "--in-advance",
          "--funded", "2026-11-20"},
         {"--funded", "--in-advance"}},
        {{"apr", "--amount", "1000", "--rate", "5", "--term", "12", "--in-advance", "--funded",
          "2026-11-20"},
         {"--funded", "--in-advance"}},
    };
    for (const Case& c : kCases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        for (const std::string& n : c.named) EXPECT_THAT(r.err, HasSubstr(n)) << c.args.back();
    }
}

}  // namespace
