/*
 * Runs the payback command from its arguments to its output and checks the exit status, the
 * figures and the error text. A helper builds nearly all the command lines: it fixes the three
 * needed options and appends what a test adds. Expected results are literal text, so a change in
 * rounding, column order or wording fails here. Accepted runs end with status 0, even when the
 * payment is too low for a term; refused ones end with 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

std::vector<std::string> payback(const char* amount, const char* rate, const char* payment,
                                 std::vector<std::string> more = {}) {
    std::vector<std::string> args{"payback", "--amount",  amount, "--rate",
                                  rate,      "--payment", payment};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Payback, TheShortestTermWhosePaymentDoesNotExceedTheOneChosen) {
    struct Case {
        const char *amount, *rate, *payment, *csv;
    };
    // At 12 percent a year one month adds 1 percent, so 10000 grows to 10100: a payment of 10101
    // clears it in one, while 10099 falls 1 short and needs two, 20198 in all. The total is
    // payment times term, 216 x 1000 in the first case, and the interest is that total less the
    // amount.
    const Case cases[] = {
        {"100000", "10", "1000",
         "amount,rate,payment,total_paid,interest_paid,term,first,notes\r\n"
         "100000.00,10.00,1000.00,216000.00,116000.00,216.00,,\r\n"},
        {"10000", "12", "10101", "10000.00,12.00,10101.00,10101.00,101.00,1.00,,\r\n"},
        {"10000", "12", "10099", "10000.00,12.00,10099.00,20198.00,10198.00,2.00,,\r\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(payback(c.amount, c.rate, c.payment, {"--format", "csv"}));
        ASSERT_EQ(r.status, 0) << r.err;
        // Matching the end lets the later cases give the data row alone; the first gives the
        // header as well.
        EXPECT_THAT(r.out, ::testing::EndsWith(c.csv));
    }
}

TEST(Payback, TermComparisonTable) {
    const auto r = run(payback("100000", "10", "1000", {"--terms", "--format", "csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row starts with the payback's inputs, figures and notes.
    const std::string header =
        "loan_amount,loan_rate,loan_payment,loan_total_paid,loan_interest_paid,loan_term,"
        "loan_first,loan_notes,years,amount,interest,total_paid,what_you_paid,difference\r\n";
    EXPECT_THAT(r.out, ::testing::StartsWith(header + "100000.00,10.00,1000.00,216000.00,116000.00,"
                                                      "216.00,,,1,100000.00,5499.06,"));
    // At 1 percent the first month's interest is about 83.33, so 100 does reduce the loan, but far
    // too slowly. The comparison is written all the same, with interest and term empty and both
    // warnings in loan_notes.
    const auto low = run(payback("100000", "1", "100", {"--terms", "--format", "csv"}));
    EXPECT_THAT(low.out, ::testing::StartsWith(
                             header + "100000.00,1.00,100.00,66000.00,,,,Loan Payback in Excess of "
                                      "600 periods (50 Years) Periodic Payments Too Low for "
                                      "Accurate Payback Term,1,100000.00,542.49,"));
    // The difference does not follow from the printed columns: in the first row total_paid less
    // difference is 105499.06 + 110467.17 = 215966.23, not 216000.00, and the other rows come
    // within a cent of that.
    EXPECT_EQ(cli_test::table_of(r.out),
              "years,amount,interest,total_paid,what_you_paid,difference\r\n"
              "1,100000.00,5499.06,105499.06,216000.00,-110467.17\r\n"
              "5,100000.00,27482.27,127482.27,216000.00,-88483.97\r\n"
              "10,100000.00,58580.88,158580.88,216000.00,-57385.35\r\n"
              "15,100000.00,93428.92,193428.92,216000.00,-22537.32\r\n"
              "20,100000.00,131605.19,231605.19,216000.00,15638.96\r\n"
              "25,100000.00,172610.22,272610.22,216000.00,56643.98\r\n"
              "30,100000.00,215925.77,315925.77,216000.00,99959.53\r\n");
    const auto text = run(payback("100000", "10", "1000", {"--terms"}));
    EXPECT_THAT(text.out, HasSubstr("Term (Yrs.)   Loan Amt.  10.00% Interest  Total Amount"));
    // Both tables go into JSON, not into one CSV file.
    const auto json =
        run(payback("100000", "10", "1000", {"--terms", "--schedule", "--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr("\"terms\": [\n    {\"years\": 1, \"amount\": 100000.00, "));
    // No --first is given, so this also pins the date the run falls back on.
    EXPECT_THAT(json.out, HasSubstr("\"schedule\": [\n    {\"payment\": 1, \"date\": "
                                    "\"2026-12-01\", \"balance\": 100000.00, "));
    const auto csv =
        run(payback("100000", "10", "1000", {"--terms", "--schedule", "--format", "csv"}));
    EXPECT_EQ(csv.status, 2);
    EXPECT_THAT(csv.err, HasSubstr("a CSV file holds one table"));
}

// A payment that never pays the loan back within 659 periods gives the
// screen's two warnings and no interest, no term and no schedule: the
// figures stand empty, the warnings are the notes.
TEST(Payback, APaymentTooLowWarnsAndHasNoSchedule) {
    // One month's interest at 12 percent is 1000, the whole payment, so the balance never falls.
    // The total still counts 660 payments of 1000.
    const auto r = run(payback("100000", "12", "1000", {"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\"figures\": {\"total_paid\": 660000.00, \"interest_paid\": null, "
                                 "\"term\": null, \"first\": null},\n"
                                 "  \"notes\": [\"Loan Payback in Excess of 600 periods (50 "
                                 "Years)\", \"Periodic Payments Too Low for Accurate Payback "
                                 "Term\"]\n}\n"));
    // CSV has a single notes column, so the two warnings that JSON lists apart are joined by a
    // space.
    const auto csv = run(payback("100000", "12", "1000", {"--format", "csv"}));
    EXPECT_THAT(csv.out, ::testing::EndsWith(
                             "100000.00,12.00,1000.00,660000.00,,,,Loan Payback in Excess of 600 "
                             "periods (50 Years) Periodic Payments Too Low for Accurate Payback "
                             "Term\r\n"));
    const auto text = run(payback("100000", "12", "1000"));
    EXPECT_THAT(text.out, HasSubstr("\nLoan Payback in Excess of 600 periods (50 Years)\n"));
    // The first list spells out its type because the loop deduces the element type from it; a bare
    // braced list gives nothing to deduce from.
    for (auto more : {std::vector<std::string>{"--schedule"}, {"--format", "prn"}}) {
        const auto refused = run(payback("100000", "12", "1000", more));
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_THAT(refused.err, HasSubstr("--payment: the payment is too low"));
    }
}

TEST(Payback, RefusedInputs) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The first two payments lie just outside the accepted range, one at each end. The last case
    // is written out because the helper always passes --payment.
    const Case cases[] = {
        {payback("100000", "10", "0"),
         "--payment: '0' is not accepted; it takes a whole number from 1 to 999999999"},
        {payback("100000", "10", "1000000000"), "--payment: '1000000000' is not accepted"},
        {payback("100000", "10", "1000", {"--terms", "--format", "wk1"}),
         "--terms: the term comparison has no report or worksheet"},
        {{"payback", "--amount", "100000", "--rate", "10"}, "--payment is missing"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

}  // namespace
