// Rates as lenders quote them on the command line: up to six decimals, from
// 0 % to 1,000 %, the cents arithmetic exact in millionths of a percent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

__extension__ typedef __int128 Wide;

struct CentsRow {
    std::int64_t balance, principal, interest, end, paid;
};

// The monthly schedule in whole cents by its definition: the rate in
// millionths of a percent u, each row's interest balance x u / (1,200,000,000)
// half up, the payment the level payment half up (the amount over the term at
// 0 %), the row that can pay the loan off, or the last, paying it off.
std::vector<CentsRow> oracle(std::int64_t amount, std::int64_t u, long term) {
    const Wide d = Wide{1'200'000'000};
    std::int64_t payment = 0;
    if (u == 0) {
        payment = (2 * amount + term) / (2 * term);
    } else {
        const long double i = static_cast<long double>(u) / 1.2e9L;
        payment = std::llround(static_cast<long double>(amount) * i /
                               -std::expm1(-static_cast<long double>(term) * std::log1p(i)));
    }
    std::vector<CentsRow> rows;
    std::int64_t b = amount;
    for (long k = 1; k <= term && b > 0; ++k) {
        CentsRow r{};
        r.balance = b;
        r.interest = static_cast<std::int64_t>((2 * Wide{b} * u + d) / (2 * d));
        if (b + r.interest <= payment || k == term) {
            r.principal = b;
            r.paid = b + r.interest;
        } else {
            r.principal = payment - r.interest;
            r.paid = payment;
            r.end = b - r.principal;
        }
        rows.push_back(r);
        b = r.end;
    }
    return rows;
}

std::int64_t cents_of(const std::string& text) { return std::llround(std::stod(text) * 100); }

TEST(QuotedRates, CentsSchedulesAreTheOraclesAtEveryQuotedRate) {
    struct Case {
        const char* rate;
        std::int64_t units;  // millionths of a percent
        const char* amount;
        long term;
    };
    const Case kCases[] = {
        {"6.375", 6'375'000, "250000", 360}, {"0.000001", 1, "5000", 24},
        {"0", 0, "1000", 7},                 {"1000", 1'000'000'000, "2500", 6},
        {"19.999999", 19'999'999, "8000", 48}, {"8", 8'000'000, "100000", 360},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rate);
        const auto r = run({"payment", "--amount", c.amount, "--rate", c.rate, "--term",
                            std::to_string(c.term), "--schedule", "--rounding", "cents",
                            "--format", "csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = cli_test::lines_of(cli_test::table_of(r.out), "\r\n");
        const auto want = oracle(std::stoll(c.amount) * 100, c.units, c.term);
        ASSERT_EQ(lines.size(), want.size() + 1);
        std::int64_t principal = 0;
        for (std::size_t k = 0; k < want.size(); ++k) {
            const auto f = testing_support::csv_fields(lines[k + 1]);
            EXPECT_EQ(cents_of(f[2]), want[k].balance) << k + 1;
            EXPECT_EQ(cents_of(f[3]), want[k].principal) << k + 1;
            EXPECT_EQ(cents_of(f[4]), want[k].interest) << k + 1;
            EXPECT_EQ(cents_of(f[6]), want[k].end) << k + 1;
            EXPECT_EQ(cents_of(f[7]), want[k].paid) << k + 1;
            principal += cents_of(f[3]);
        }
        EXPECT_EQ(principal, std::stoll(c.amount) * 100);
        // The rate is shown as it was quoted.
        EXPECT_THAT(r.out, HasSubstr("," + std::string(c.rate) +
                                     (std::string(c.rate).find('.') == std::string::npos ? ".00," : ",")));
    }
}

TEST(QuotedRates, AtZeroEveryFormulaIsItsLimit) {
    // payment: the amount over the term; balance: what the payments left;
    // amount: the payments added; payback: the payments that cover it; rate:
    // payments that add up to the amount carry 0 %.
    const auto figure = [](std::vector<std::string> args, const std::string& key) {
        args.insert(args.end(), {"--format", "json"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto at = r.out.find("\"" + key + "\": ");
        EXPECT_NE(at, std::string::npos) << r.out;
        return at == std::string::npos ? std::nan("") : std::stod(r.out.substr(at + key.size() + 4));
    };
    EXPECT_DOUBLE_EQ(figure({"payment", "--amount", "36000", "--rate", "0", "--term", "48"}, "payment"), 750);
    EXPECT_DOUBLE_EQ(figure({"payment", "--amount", "36000", "--rate", "0", "--term", "48"}, "interest_paid"), 0);
    EXPECT_DOUBLE_EQ(figure({"balance", "--amount", "36000", "--rate", "0", "--term", "48", "--paid", "10"}, "balance"), 28500);
    EXPECT_DOUBLE_EQ(figure({"amount", "--payment", "750", "--rate", "0", "--term", "48"}, "amount"), 36000);
    EXPECT_DOUBLE_EQ(figure({"payback", "--amount", "36000", "--rate", "0", "--payment", "700"}, "term"), 52);
    EXPECT_DOUBLE_EQ(figure({"rate", "--amount", "36000", "--payment", "750", "--term", "48"}, "rate"), 0);
    // dropin: 750 a month and 250 more pay 36,000 off in 36 months, no interest.
    EXPECT_DOUBLE_EQ(figure({"dropin", "--amount", "36000", "--rate", "0", "--term", "48", "--extra", "250"}, "periods_with"), 36);
    EXPECT_DOUBLE_EQ(figure({"dropin", "--amount", "36000", "--rate", "0", "--term", "48", "--extra", "250"}, "interest_with"), 0);
    // And the plain schedule ends at 0.
    const auto r = run({"payment", "--amount", "36000", "--rate", "0", "--term", "48", "--schedule", "--format", "csv"});
    EXPECT_THAT(cli_test::lines_of(r.out, "\r\n").back(), ::testing::EndsWith(",0.00,0.00"));
}

TEST(QuotedRates, TextShowsTheQuotedDecimalsAndTheLimitsAreKept) {
    const auto text = run({"payment", "--amount", "250000", "--rate", "6.375", "--term", "360"});
    EXPECT_THAT(text.out, HasSubstr("6.375 %"));
    const auto two = run({"payment", "--amount", "250000", "--rate", "6.5", "--term", "360"});
    EXPECT_THAT(two.out, HasSubstr("6.50 %"));
    for (const char* bad : {"1000.000001", "-1", "6.1234567", "x"}) {
        const auto r = run({"payment", "--amount", "1000", "--rate", bad, "--term", "12"});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_THAT(r.err, HasSubstr("from 0 to 1000, with at most 6 decimals")) << bad;
    }
    // The drop-in takes them too, and shows them as given.
    const auto drop = run({"dropin", "--amount", "1000", "--rate", "6.375", "--term", "12", "--extra", "5"});
    EXPECT_EQ(drop.status, 0) << drop.err;
    EXPECT_THAT(drop.out, HasSubstr("6.375 %"));
    const auto over = run({"dropin", "--amount", "1000", "--rate", "1000.000001", "--term", "12", "--extra", "5"});
    EXPECT_EQ(over.status, 2);
    EXPECT_THAT(over.err, HasSubstr("from 0 to 1000, with at most 6 decimals"));
}

// At 1000 % a long first period's interest, rounded to the cent, leaves a
// balance whose interest the cents payment falls a cent short of, and that
// cent grows by the rate each row: in cents the loan is refused at that
// payment (its balance outgrew 64 bits of cents before); a regular first
// period's rows still run to the end.
TEST(QuotedRates, ACentsPaymentOutgrownByItsInterestIsRefused) {
    const std::vector<std::string> odd{"--amount", "100000", "--rate", "1000", "--term", "120",
                                       "--first", "2025-01-15", "--funded", "2024-11-20"};
    for (const std::vector<std::string>& args :
         {cli_test::with_loan("payment", {"--rounding", "cents", "--schedule"}, odd),
          cli_test::with_loan("balance", {"--paid", "3", "--rounding", "cents"}, odd),
          cli_test::with_loan("apr", {}, odd)}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_THAT(r.err, HasSubstr("--rate: at this rate the payment in cents no longer covers "
                                     "the interest of payment 2"))
            << args[0];
        EXPECT_THAT(r.err, HasSubstr("--rounding none")) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
    const auto regular = run({"payment", "--amount", "100000", "--rate", "1000", "--term", "120",
                              "--rounding", "cents", "--schedule", "--format", "csv"});
    ASSERT_EQ(regular.status, 0) << regular.err;
    EXPECT_EQ(cli_test::lines_of(regular.out, "\r\n").size(), 121u);
    EXPECT_EQ(cli_test::column_of(regular.out, "end_balance").back(), "0.00");
}

// Unrounded rows at 1000 % keep their balances with payments in advance and a
// residual too: each row's end balance is that of the payments left (and the
// residual's present value), as the oracle from the definitions gives it;
// row by row, the payment less the interest lost every digit and the balance
// stood still at its first value to the end.
TEST(QuotedRates, UnroundedRowsAtExtremeRatesKeepTheirBalanceInAdvanceAndWithAResidual) {
    struct Case {
        std::vector<std::string> options;
        bool in_advance;
        long double residual;
    };
    const Case cases[] = {{{"--in-advance"}, true, 0},
                          {{"--residual", "10000"}, false, 10000},
                          {{"--in-advance", "--residual", "10000"}, true, 10000}};
    const long double i = 10.0L / 12, n = 120, amount = 100000;
    const auto v = [&](long double m) { return std::pow(1 + i, -m); };
    for (const Case& c : cases) {
        std::vector<std::string> args{"payment", "--amount", "100000", "--rate", "1000", "--term",
                                      "120", "--schedule", "--format", "csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> ends = cli_test::column_of(r.out, "end_balance");
        ASSERT_EQ(ends.size(), 120u) << c.options[0];
        for (const long k : {1L, 60L, 110L, 119L, 120L}) {
            const long double repaid = amount - c.residual * v(n);
            const long double want = repaid * (1 - v(n - k)) / (1 - v(n)) * (c.in_advance ? v(1) : 1) +
                                     c.residual * v(n - k + (c.in_advance ? 1 : 0));
            EXPECT_NEAR(std::stod(ends[static_cast<std::size_t>(k - 1)]), static_cast<double>(want),
                        0.006)
                << c.options.back() << " row " << k;
        }
    }
}

// The same after an odd first period from --funded: 11/20/2024 to the first
// payment of 01/15/2025 is one month and 25 odd days, and after the first row
// the balance is that of the level payments left (row by row it paid the loan
// off at payment 59 of 120).
TEST(QuotedRates, UnroundedRowsAtExtremeRatesKeepTheirBalanceAfterAnOddFirstPeriod) {
    const auto r = run({"payment", "--amount", "100000", "--rate", "1000", "--term", "120",
                        "--first", "2025-01-15", "--funded", "2024-11-20", "--schedule", "--format",
                        "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const long double i = 10.0L / 12, n = 120, f = 25.0L / 30;
    long double sum = 0;
    for (int k = 0; k < 120; ++k) sum += 1 / ((1 + f * i) * std::pow(1 + i, 1.0L + k));
    const long double payment = 100000 / sum;
    const std::vector<std::string> ends = cli_test::column_of(r.out, "end_balance");
    ASSERT_EQ(ends.size(), 120u);
    for (const long k : {1L, 59L, 60L, 110L, 119L, 120L}) {
        const long double want = payment * (1 - std::pow(1 + i, -(n - k))) / i;
        EXPECT_NEAR(std::stod(ends[static_cast<std::size_t>(k - 1)]), static_cast<double>(want),
                    0.006)
            << "row " << k;
    }
}

}  // namespace
