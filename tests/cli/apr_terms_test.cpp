// The APR of a loan's actual payments with its terms, fees and points:
// against the test's own solution of the actuarial equation, and the
// identity that a loan without charges, unrounded, has its note rate.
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

// The figure `key` of a CSV answer without a table.
double csv_figure(const std::string& out, const std::string& key) {
    const auto lines = cli_test::lines_of(out, "\r\n");
    const auto header = testing_support::csv_fields(lines.at(0));
    const auto values = testing_support::csv_fields(lines.at(1));
    for (std::size_t k = 0; k < header.size(); ++k)
        if (header[k] == key) return std::stod(values[k]);
    ADD_FAILURE() << "no " << key << " in " << out;
    return std::nan("");
}

// The nominal annual rate in percent at which `paid`, one a period of
// 1 / per_year years from one period after the funding, repay `financed`.
double solved(double financed, const std::vector<double>& paid, double per_year) {
    const auto value = [&](long double i) {
        long double sum = 0, v = 1;
        for (double p : paid) sum += p * (v /= (1 + i));
        return sum;
    };
    long double lo = 0, hi = 10;
    for (int k = 0; k < 300; ++k) {
        const long double mid = (lo + hi) / 2;
        (value(mid) > financed ? lo : hi) = mid;
    }
    return static_cast<double>(lo * per_year * 100);
}

TEST(AprTerms, UnroundedWithoutChargesTheAprIsTheNoteRateAtEveryFrequency) {
    for (const char* per_year : {"1", "2", "4", "6", "12", "24", "26", "52"}) {
        for (const char* rate : {"0.5", "6.375", "24.99"}) {
            const std::string term = std::to_string(std::stoi(per_year) * 7);
            const auto r = run({"apr", "--amount", "150000", "--rate", rate, "--term", term,
                                "--per-year", per_year, "--rounding", "none", "--format", "csv"});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NEAR(csv_figure(r.out, "apr"), std::stod(rate), 1e-8) << per_year << " " << rate;
        }
    }
}

TEST(AprTerms, TheIdentityHoldsInAdvanceAndWithAResidual) {
    const std::vector<std::vector<std::string>> kTimings{
        {"--in-advance"}, {"--residual", "40000"}, {"--in-advance", "--residual", "40000"}};
    for (const char* per_year : {"4", "12", "26"}) {
        for (const auto& timing : kTimings) {
            std::vector<std::string> args{"apr", "--amount", "90000", "--rate", "7.125", "--term",
                                          "60", "--per-year", per_year, "--rounding", "none",
                                          "--format", "csv"};
            args.insert(args.end(), timing.begin(), timing.end());
            const auto r = run(args);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NEAR(csv_figure(r.out, "apr"), 7.125, 1e-8) << per_year << " " << timing.back();
        }
    }
}

TEST(AprTerms, CentsAprIsThatOfTheScheduleThePaymentSubcommandMakes) {
    struct Case {
        std::vector<std::string> loan;  // --amount, --rate, --term and terms
        double charges;                 // fees + points x amount
        std::vector<std::string> more;  // the charges as apr takes them
    };
    const std::vector<Case> kCases{
        {{"--amount", "250000", "--rate", "6.375", "--term", "360"}, 2500 + 1750,
         {"--fees", "1750", "--points", "1"}},
        {{"--amount", "20000", "--rate", "7.9", "--term", "130", "--per-year", "26"}, 199.99,
         {"--fees", "199.99"}},
        {{"--amount", "40000", "--rate", "5.5", "--term", "60", "--compounding", "semiannual"},
         40000 * 0.0125, {"--points", "1.25"}},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> sched{"payment"};
        sched.insert(sched.end(), c.loan.begin(), c.loan.end());
        sched.insert(sched.end(), {"--schedule", "--rounding", "cents", "--format", "csv"});
        const auto s = run(sched);
        ASSERT_EQ(s.status, 0) << s.err;
        std::vector<double> paid;
        const auto lines = cli_test::lines_of(cli_test::table_of(s.out), "\r\n");
        for (std::size_t k = 1; k < lines.size(); ++k)
            paid.push_back(std::stod(testing_support::csv_fields(lines[k]).back()));
        std::vector<std::string> args{"apr"};
        args.insert(args.end(), c.loan.begin(), c.loan.end());
        args.insert(args.end(), c.more.begin(), c.more.end());
        args.insert(args.end(), {"--format", "csv"});
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const double amount = std::stod(c.loan[1]);
        const double per_year =
            c.loan.size() > 6 && c.loan[6] == "--per-year" ? std::stod(c.loan[7]) : 12;
        EXPECT_NEAR(csv_figure(r.out, "apr"), solved(amount - c.charges, paid, per_year), 1e-7)
            << c.loan[3];
        EXPECT_NEAR(csv_figure(r.out, "amount_financed"), amount - c.charges, 1e-9);
        EXPECT_DOUBLE_EQ(csv_figure(r.out, "final_payment"), paid.back());
        double total = 0;
        for (double p : paid) total += p;
        EXPECT_NEAR(csv_figure(r.out, "finance_charge"), total - (amount - c.charges), 1e-6);
    }
}

TEST(AprTerms, NoChargeAtZeroAndTheRefusalsNameBothOptions) {
    const auto zero = run({"apr", "--amount", "12000", "--rate", "0", "--term", "12", "--format", "csv"});
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(csv_figure(zero.out, "apr"), 0);
    const auto charges = run({"apr", "--amount", "1000", "--fees", "600", "--points", "40",
                              "--rate", "8", "--term", "12"});
    EXPECT_EQ(charges.status, 2);
    EXPECT_THAT(charges.err, HasSubstr("--fees and --points"));
    const auto accelerated = run({"apr", "--amount", "1000", "--payment", "50", "--term", "26",
                                  "--per-year", "26", "--accelerated"});
    EXPECT_EQ(accelerated.status, 2);
    EXPECT_THAT(accelerated.err, HasSubstr("--accelerated"));
    EXPECT_THAT(accelerated.err, HasSubstr("--payment"));
}

}  // namespace
