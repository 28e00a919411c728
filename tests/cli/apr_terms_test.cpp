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
// 1 / per_year years, the first `whole` periods and the fraction `odd` of one
// after the funding, repay `financed`.
double solved(double financed, const std::vector<double>& paid, double per_year, int whole = 1,
              double odd = 0) {
    const auto value = [&](long double i) {
        long double sum = 0, v = std::pow(1 + i, -static_cast<long double>(whole - 1));
        for (double p : paid) sum += p * (v /= (1 + i));
        return sum / (1 + odd * i);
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

TEST(AprTerms, TheIdentityHoldsForAnyFirstPeriodFromTheFundingDate) {
    // First payment 02/15/2027; funded on the day before it, two weeks before,
    // a month and some days before, and almost a year before.
    for (const char* per_year : {"1", "2", "4", "6", "12", "24", "26", "52"}) {
        for (const char* funded : {"2027-02-14", "2027-02-01", "2026-12-20", "2026-03-02"}) {
            const std::string term = std::to_string(std::stoi(per_year) * 5);
            const auto r = run({"apr", "--amount", "100000", "--rate", "6.375", "--term", term,
                                "--per-year", per_year, "--first", "2027-02-15", "--funded",
                                funded, "--rounding", "none", "--format", "csv"});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NEAR(csv_figure(r.out, "apr"), 6.375, 1e-8) << per_year << " " << funded;
        }
    }
    const auto text = run({"apr", "--amount", "100000", "--rate", "6", "--term", "360", "--funded",
                           "2027-01-01", "--first", "2027-02-15", "--rounding", "none"});
    EXPECT_THAT(text.out, HasSubstr("Annual percentage rate  6.0000 %"));
}

TEST(AprTerms, TheIdentityHoldsWithEveryOptionOfAFixedRate) {
    // Each set of options keeps the rate fixed (a change to the same rate
    // too), so that the payments, extras and residual all repay the loan at it.
    const std::vector<std::vector<std::string>> kOptions{
        {"--funded", "2026-12-20", "--residual", "40000"},
        {"--funded", "2026-12-20", "--extra", "150", "--extra-on", "7:3000"},
        {"--funded", "2026-12-20", "--interest-only", "12"},
        {"--funded", "2026-12-20", "--method", "equal-principal"},
        {"--funded", "2026-12-20", "--balloon", "40"},
        {"--funded", "2026-12-20", "--rate-change", "30:7.125", "--keep-payment"},
        // The rows pay the residual with the last payment: counted once.
        {"--rate-change", "30:7.125", "--residual", "40000"},
        {"--extra", "100", "--residual", "40000"},
    };
    for (const auto& options : kOptions) {
        std::vector<std::string> args{"apr", "--amount", "90000", "--rate", "7.125", "--term",
                                      "60", "--first", "2027-02-15", "--rounding", "none",
                                      "--format", "csv"};
        args.insert(args.end(), options.begin(), options.end());
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(csv_figure(r.out, "apr"), 7.125, 1e-8) << options[0] << " " << options[2];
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
        int whole = 1;                  // the first period after the funding
        double odd = 0;
    };
    const std::vector<Case> kCases{
        {{"--amount", "250000", "--rate", "6.375", "--term", "360"}, 2500 + 1750,
         {"--fees", "1750", "--points", "1"}},
        {{"--amount", "20000", "--rate", "7.9", "--term", "130", "--per-year", "26"}, 199.99,
         {"--fees", "199.99"}},
        {{"--amount", "40000", "--rate", "5.5", "--term", "60", "--compounding", "semiannual"},
         40000 * 0.0125, {"--points", "1.25"}},
        // A month and 14 odd days (interest by the day counts its own days;
        // the payments are timed as Appendix J counts them); a fortnight and
        // 12 odd days.
        {{"--amount", "20000", "--rate", "7.9", "--term", "60", "--first", "2027-02-15",
          "--funded", "2027-01-01", "--compounding", "daily"},
         0, {}, 1, 14.0 / 30},
        {{"--amount", "100000", "--rate", "6", "--term", "360", "--first", "2027-02-15",
          "--funded", "2027-01-01"},
         995, {"--fees", "995"}, 1, 14.0 / 30},
        {{"--amount", "20000", "--rate", "7.9", "--term", "130", "--per-year", "26", "--first",
          "2027-02-15", "--funded", "2027-01-20", "--extra", "25", "--residual", "2000"},
         0, {}, 1, 12.0 / 14},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> sched{"payment"};
        sched.insert(sched.end(), c.loan.begin(), c.loan.end());
        sched.insert(sched.end(), {"--schedule", "--rounding", "cents", "--format", "csv"});
        const auto s = run(sched);
        ASSERT_EQ(s.status, 0) << s.err;
        // Each row's payment and extra.
        std::vector<double> paid;
        const auto paid_cells = cli_test::column_of(s.out, "paid");
        const auto extra_cells = cli_test::column_of(s.out, "extra");
        ASSERT_FALSE(paid_cells.empty());
        ASSERT_EQ(extra_cells.size(), paid_cells.size());
        for (std::size_t k = 0; k < paid_cells.size(); ++k)
            paid.push_back(std::stod(paid_cells[k]) + std::stod(extra_cells[k]));
        std::vector<std::string> args{"apr"};
        args.insert(args.end(), c.loan.begin(), c.loan.end());
        args.insert(args.end(), c.more.begin(), c.more.end());
        args.insert(args.end(), {"--format", "csv"});
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const double amount = std::stod(c.loan[1]);
        const double per_year =
            c.loan.size() > 6 && c.loan[6] == "--per-year" ? std::stod(c.loan[7]) : 12;
        EXPECT_NEAR(csv_figure(r.out, "apr"),
                    solved(amount - c.charges, paid, per_year, c.whole, c.odd), 1e-7)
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
    // A loan given by its payment has no rate to work a schedule out from.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--rate-change", "12:9"}, {"--extra", "10"},
          {"--interest-only", "6"}, {"--method", "equal-principal"}}) {
        std::vector<std::string> args{"apr", "--amount", "1000", "--payment", "100", "--term", "24"};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << more[0];
        EXPECT_THAT(r.err, HasSubstr(more[0]));
        EXPECT_THAT(r.err, HasSubstr("--payment"));
    }
}

}  // namespace
