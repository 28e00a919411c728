/*
 * Runs the compare and dropin subcommands through cli_test::run and checks the exit status, the
 * exact figures on standard output and the messages on standard error. Two helpers build the
 * argument list from fixed loan options, and the tests append what they vary, so a case shows only
 * its own inputs. CSV output is cut down by table_of where only the table matters, then split into
 * rows by lines_of. The expected figures are literals, so a change in rounding, column order or
 * line ends fails here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using ::testing::HasSubstr;

// The term is fixed at 360, and the numbers are passed as text so that the parser sees them
// exactly as a user would type them. Options in `more` follow the fixed ones.
std::vector<std::string> compare(const char* amount, const char* amount_range, const char* rate,
                                 const char* rate_range, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"compare",    "--amount", amount, "--amount-range",
                                  amount_range, "--rate",   rate,   "--rate-range",
                                  rate_range,   "--term",   "360"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Compare, NineAmountsAgainstNineRates) {
    const auto r = run(compare("50000", "10000", "10", "0.01", {"--format", "csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // A row a cell, under a header that is the same whatever the rates.
    // Each row starts with the inputs, under "loan_" keys.
    EXPECT_THAT(r.out, ::testing::StartsWith(
                           "loan_amount,loan_amount_range,loan_rate,loan_rate_range,loan_term,"
                           "amount,rate,payment\r\n50000.00,10000.00,10.00,0.01,360.00,10000.00,"
                           "9.96,87.46\r\n"));
    const auto rows = lines_of(cli_test::table_of(r.out), "\r\n");
    // One header and nine amounts times nine rates.
    ASSERT_EQ(rows.size(), 1u + 81u);
    EXPECT_EQ(rows[0], "amount,rate,payment");
    EXPECT_EQ(rows[1], "10000.00,9.96,87.46");
    EXPECT_EQ(rows[9], "10000.00,10.04,88.05");
    // The rate runs fastest, so amount a and rate r (both from 0) stand at row 1 + 9a + r. The
    // given amount is the fifth of its nine, a = 4, and its rates start at row 37 with 10 - 4 x
    // 0.01 = 9.96.
    EXPECT_EQ(rows[4 * 9 + 1], "50000.00,9.96,437.31");
    EXPECT_EQ(rows[4 * 9 + 9], "50000.00,10.04,440.26");
    EXPECT_EQ(rows[81], "90000.00,10.04,792.48");

    // The text keeps the grid, in blocks that fit 80 columns, each led by
    // the amounts.
    const auto text = run(compare("50000", "10000", "10", "0.25"));
    ASSERT_EQ(text.status, 0) << text.err;
    const auto text_lines = [&] {
        std::vector<std::string> out;
        std::size_t from = 0;
        // Text after the last newline is not collected, so only finished lines are measured.
        for (std::size_t at; (at = text.out.find('\n', from)) != std::string::npos; from = at + 1)
            out.push_back(text.out.substr(from, at - from));
        return out;
    }();
    for (const auto& line : text_lines) EXPECT_LE(line.size(), 80u) << line;
    // The nine rates are split five and four: 10 - 4 x 0.25 = 9.00 up to 10.00 here, then 10.25 to
    // 11.00 in a second block after a blank line.
    EXPECT_THAT(text.out, HasSubstr("\nLoan Amount  9.00 %  9.25 %  9.50 %  9.75 %  10.00 %\n"
                                    "  10,000.00   80.46   82.27   84.09   85.92    87.76\n"));
    EXPECT_THAT(text.out, HasSubstr("\n\nLoan Amount  10.25 %  10.50 %  10.75 %  11.00 %\n"
                                    "  10,000.00    89.61    91.47    93.35    95.23\n"));
}

// Steps below zero stand at zero, and so do their payments.
TEST(Compare, StepsBelowZeroAreZero) {
    const auto r = run(compare("20000", "10000", "2", "1", {"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Four steps of 1 below a rate of 2 give -2, -1 and 0 before 1, hence three columns of 0.00.
    // The amounts do the same: -20000, -10000 and 0 make three zero rows before 10000.
    EXPECT_THAT(r.out, HasSubstr("\"grid_columns\": [\"amount\", \"0.00\", \"0.00\", \"0.00\", "
                                 "\"1.00\", \"2.00\", \"3.00\", \"4.00\", \"5.00\", \"6.00\"],\n"
                                 "  \"grid\": [\n    [0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, "
                                 "0.00, 0.00, 0.00],\n"));
    // A zero rate gives a payment of 0.00 even for a real amount, not the amount spread over the
    // term (10000 / 360 = 27.78).
    EXPECT_THAT(r.out, HasSubstr("\n    [10000.00, 0.00, 0.00, 0.00, 32.16, 36.96, "));
    // Ranges are optional, as the form starts them at 0: nine equal rows.
    const auto same =
        run({"compare", "--amount", "1000", "--rate", "5", "--term", "12", "--format", "csv"});
    ASSERT_EQ(same.status, 0) << same.err;
    const auto rows = lines_of(same.out, "\r\n");
    ASSERT_EQ(rows.size(), 82u);
    // Row 0 is the header and row 1 the reference, so the comparison starts at 2.
    for (std::size_t k = 2; k < rows.size(); ++k) EXPECT_EQ(rows[k], rows[1]);
    // A rate of 100 % or more has asterisks in the report's heading, but its
    // own number in CSV and JSON.
    const auto high = run(compare("1000", "0", "99.59", "99.99", {"--format", "csv"}));
    // The last cell has the highest rate, 99.59 + 4 x 99.99 = 499.55. The at() call throws when
    // the table is short, which fails the test instead of reading past the end.
    EXPECT_THAT(lines_of(cli_test::table_of(high.out), "\r\n").at(81),
                ::testing::StartsWith("1000.00,499.55,"));
    const auto json = run(compare("1000", "0", "99.59", "99.99", {"--format", "json"}));
    EXPECT_THAT(json.out, HasSubstr("\"99.59\", \"199.58\", \"299.57\", \"399.56\", \"499.55\"]"));
}

TEST(Compare, RefusedInputs) {
    // The last case spells out its arguments because compare() would supply the term that has to
    // be absent.
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, const char*>>{
             {compare("50000", "1000000000", "10", "1"), "--amount-range: '1000000000'"},
             {compare("50000", "100", "10", "100"), "--rate-range: '100' is not accepted"},
             {compare("50000", "100", "10", "0.001"), "--rate-range: '0.001'"},
             {compare("50000", "100", "0", "1"), "--rate: '0' is not accepted"},
             {{"compare", "--amount", "5", "--rate", "5"}, "--term is missing"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_THAT(r.err, HasSubstr(message));
    }
}

// The list ends with --extra, so the first element of `more` must be its value; other options come
// after that.
std::vector<std::string> dropin(std::vector<std::string> more) {
    std::vector<std::string> args{"dropin", "--amount", "100000", "--rate",
                                  "10",     "--term",   "360",    "--extra"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Dropin, WithAndWithoutExtraPrincipal) {
    const auto r = run(dropin({"100", "--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\"inputs\": {\"amount\": 100000.00, \"rate\": 10.00, \"term\": "
                                 "360.00, \"first\": \"2026-12-01\", \"extra\": 100.00, "
                                 "\"start\": 1, \"periods\": 360.00},\n"));
    // The saved interest is a cent less than the two printed figures give (215925.77 - 125417.35 =
    // 90508.42), so it is not a difference of rounded amounts. The counts do tie up: 360 - 231 =
    // 129 periods, and 231 x 100 = 23100 prepaid.
    EXPECT_THAT(r.out, HasSubstr("\"figures\": {\"payment\": 877.57, \"total_paid_without\": "
                                 "315925.77, \"interest_without\": 215925.77, "
                                 "\"periods_without\": 360.00, \"total_paid_with\": 225417.35, "
                                 "\"interest_with\": 125417.35, \"periods_with\": 231.00, "
                                 "\"periods_saved\": 129.00, \"interest_saved\": 90508.41, "
                                 "\"prepayments\": 231.00, \"prepaid\": 23100.00}\n}\n"));

    // The schedule ends where the loan is paid off, the last balance below 0,
    // each row ending with its rate and its extra (which the plan's last row
    // takes too).
    const auto csv = run(dropin({"100", "--schedule", "--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = lines_of(cli_test::table_of(csv.out), "\r\n");
    ASSERT_EQ(rows.size(), 232u);
    EXPECT_THAT(rows.back(), ::testing::StartsWith("231,"));
    // The overshoot is not counted as paid: 231 payments of 877.57 plus 100, unrounded, come to
    // 225819.03, and less 401.68 that is the 225417.35 of total_paid_with.
    EXPECT_THAT(rows.back(), ::testing::EndsWith(",-401.68,10.00,100.00"));
    const auto prn = run(dropin({"100", "--format", "prn"}));
    EXPECT_NE(prn.out.find("\r\n  231  "), std::string::npos);
    EXPECT_EQ(prn.out.find("\r\n  232  "), std::string::npos);
}

TEST(Dropin, StartAndPeriods) {
    // A start of 0 applies nothing: both sides alike.
    const auto none = run(dropin({"100", "--start", "0", "--format", "csv"}));
    ASSERT_EQ(none.status, 0) << none.err;
    // The periods default to term - start + 1, here 361. The last four zeros are the periods and
    // interest saved, the prepayments and the prepaid sum.
    EXPECT_THAT(none.out, HasSubstr(",0,361.00,877.57,315925.77,215925.77,360.00,315925.77,"
                                    "215925.77,360.00,0.00,0.00,0.00,0.00\r\n"));
    // A start equal to the term proposes one period.
    const auto last = run(dropin({"100", "--start", "360", "--format", "csv"}));
    EXPECT_THAT(last.out, HasSubstr(",100.00,360,1.00,"));
    // Fewer periods than the rest of the term.
    const auto few = run(dropin({"1000", "--start", "13", "--periods", "5", "--format", "csv"}));
    ASSERT_EQ(few.status, 0) << few.err;
    EXPECT_THAT(few.out, HasSubstr(",1000.00,13,5.00,"));
    // The row ends with the prepayments and their sum, 5 x 1000.
    EXPECT_THAT(few.out, ::testing::EndsWith(",5.00,5000.00\r\n"));
}

TEST(Dropin, RefusedInputs) {
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, const char*>>{
             {dropin({"100", "--start", "361"}),
              "pelverin dropin: --start: Number of Payments exceeds Term of Loan\n"},
             {dropin({"0"}), "--extra: '0' is not accepted; it takes a whole number from 1"},
             {dropin({"100", "--periods", "0"}), "--periods: '0' is not accepted"},
             {dropin({"100", "--start", "-1"}), "--start: '-1' is not accepted"},
             {dropin({"100", "--format", "wk1"}), "a worksheet is binary"}}) {
        // The terminal flag is set for every case here, while the other tests leave it at its
        // default.
        const auto r = run(args, /*terminal=*/true);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_THAT(r.err, HasSubstr(message));
    }
}

}  // namespace
