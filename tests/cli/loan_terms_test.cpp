// The loan terms beyond amount, rate and term on the command line: payments a
// year and accelerated payments, the default giving today's bytes, and the
// combinations that mean nothing refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using cli_test::with_loan;
using ::testing::HasSubstr;

// Each plain run is paired with one that spells out the defaults, and their whole outputs are
// compared: three commands by four formats by two roundings, 24 pairs. No figure is written down
// here, so a change that moves both runs alike passes this test.
TEST(LoanTerms, MonthlyGivenIsTheDefaultByteForByte) {
    // Each entry is a command followed by its own options. The first dates fall on the 29th or the
    // 31st, days that some months lack, so the pairs also cover due dates moved to a month's end.
    const std::vector<std::vector<std::string>> lines = {
        {"payment", "--schedule", "--first", "01/31/2024"},
        {"balance", "--paid", "17", "--schedule", "--first", "01/29/2023"},
        {"dropin", "--extra", "250", "--start", "3", "--schedule", "--first", "03/31/2023"},
    };
    for (const auto& line : lines) {
        for (const char* format : {"text", "csv", "json", "prn"}) {
            for (const char* rounding : {"none", "cents"}) {
                // with_loan takes the command on its own, so the copy starts after line[0];
                // leaving it in would pass the command twice.
                std::vector<std::string> more(line.begin() + 1, line.end());
                more.insert(more.end(), {"--format", format, "--rounding", rounding});
                const auto plain = run(with_loan(line[0], more));
                // The same vector is extended rather than rebuilt, so the second run differs from
                // the first in these three options and nothing else.
                more.insert(more.end(),
                            {"--per-year", "12", "--compounding", "period", "--method", "level"});
                const auto given = run(with_loan(line[0], more));
                // Without this check, two runs refused alike would both print nothing and compare
                // equal.
                ASSERT_EQ(plain.status, 0) << plain.err;
                EXPECT_EQ(given.out, plain.out) << line[0] << " " << format << " " << rounding;
            }
        }
    }
}

// The level payment at 6 % / N over `term` payments of 100,000, as printed.
std::string payment_at(int n, int term, double divide_by = 1, int months = 0) {
    // A nonzero `months` switches to a monthly loan at 0.5 % and leaves `n` and `term` unused,
    // which is how the accelerated test asks for half of a monthly payment.
    const double i = months ? 0.005 : 0.06 / n;
    const int periods = months ? months : term;
    char buf[32];
    // The division comes before the rounding to cents. For 360 months halved, 599.5505 / 2 prints
    // as 299.78. The amount and the 6 % are fixed here, so a caller must run its loan on the same
    // figures.
    std::snprintf(buf, sizeof buf, "%.2f",
                  100000 * i / (1 - std::pow(1 + i, -periods)) / divide_by);
    return buf;
}

// At 26 a year the periodic rate is 6 % / 26 and the dates step by 14 days; at 24 a year each
// month has two due dates instead, so the steps vary in length.
TEST(LoanTerms, PaymentsAYearSetThePeriodicRateAndTheDates) {
    const auto r =
        run({"payment", "--amount", "100000", "--rate", "6", "--term", "780", "--per-year", "26",
             "--first", "2025-01-03", "--schedule", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines_of(r.out, "\r\n");
    // One header and 780 payments, so rows[k] is payment k in the checks below.
    ASSERT_EQ(rows.size(), 781u);
    EXPECT_THAT(rows[1], HasSubstr("1,2025-01-03,100000.00,"));
    EXPECT_THAT(rows[2], HasSubstr("2,2025-01-17,"));
    EXPECT_THAT(rows[780], HasSubstr("780,2054-11-13,"));  // 779 x 14 days on

    const auto figures = run({"payment", "--amount", "100000", "--rate", "6", "--term", "780",
                              "--per-year", "26", "--format", "csv"});
    // The prefix is exactly 39 characters: 33 up to the comma after the date, then the six of
    // 276.58. A payment of another width would need another count. This run passes no --first, so
    // the 2026-12-01 is a default date the test relies on.
    EXPECT_EQ(lines_of(figures.out, "\r\n")[1].substr(0, 39),
              "100000.00,6.00,780.00,2026-12-01," + payment_at(26, 780));

    // Twice a month from the 14th: the 29th, or February's last day.
    const auto semi =
        run({"payment", "--amount", "1000", "--rate", "6", "--term", "4", "--per-year", "24",
             "--first", "2025-01-14", "--schedule", "--format", "csv", "--rounding", "cents"});
    ASSERT_EQ(semi.status, 0) << semi.err;
    const auto s = lines_of(semi.out, "\r\n");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_THAT(s[2], HasSubstr(",2025-01-29,"));
    // Payment 4 pairs with February 14 and would fall on the 29th, which 2025 lacks, so it moves
    // back to the 28th.
    EXPECT_THAT(s[4], HasSubstr(",2025-02-28,"));
    // The fourth payment is the last of the term and must bring the balance to exactly zero, with
    // cents rounding taken up along the way.
    EXPECT_THAT(s[4], HasSubstr(",0.00,"));
}

TEST(LoanTerms, CompoundingRules) {
    // The Canadian mortgage: 100,000 at 6 % compounded twice a year, 25 years.
    const auto canadian = run({"payment", "--amount", "100000", "--rate", "6", "--term", "300",
                               "--compounding", "semiannual", "--format", "csv"});
    ASSERT_EQ(canadian.status, 0) << canadian.err;
    // The monthly rate is the sixth root of 1.03, less 1, about 0.4939 %. Over 300 payments that
    // gives 639.81, where 6 % / 12 would give 644.30, so the figure tells the two rules apart.
    EXPECT_THAT(lines_of(canadian.out, "\r\n")[1], HasSubstr(",639.81,"));
    // By the day: 31 days of January on 10,000 at 6 %, then February's 28.
    const auto daily = run({"payment", "--amount", "10000", "--rate", "6", "--term", "12",
                            "--compounding", "daily", "--first", "2025-02-01", "--schedule",
                            "--rounding", "cents", "--format", "csv"});
    ASSERT_EQ(daily.status, 0) << daily.err;
    const auto rows = lines_of(daily.out, "\r\n");
    // Interest is 10,000 x 0.06 x 31 / 365 = 50.96. The payment stays the level 860.66 of the
    // monthly loan, which leaves 809.70 for principal. With no funding date, the first period is
    // the month before --first.
    EXPECT_THAT(rows[1], HasSubstr(",2025-02-01,10000.00,809.70,50.96,"));
    // 9,190.30 x 0.06 x 28 / 365 = 42.30. The shorter month costs less, so more of the same 860.66
    // goes to principal.
    EXPECT_THAT(rows[2], HasSubstr(",2025-03-01,9190.30,818.36,42.30,"));
    EXPECT_THAT(rows.back(), HasSubstr(",0.00,"));
}

TEST(LoanTerms, RepaymentMethods) {
    // 1,200 at 12 % over 12 months, 100 of principal a month.
    const auto equal = run({"payment", "--amount", "1200", "--rate", "12", "--term", "12",
                            "--method", "equal-principal", "--schedule", "--rounding", "cents",
                            "--format", "csv", "--first", "2025-01-01"});
    ASSERT_EQ(equal.status, 0) << equal.err;
    auto rows = lines_of(equal.out, "\r\n");
    ASSERT_EQ(rows.size(), 13u);
    // After the date come the opening balance, principal, interest, interest to date, closing
    // balance and payment: 1,200 less 100 leaves 1,100, and 100 + 12 is the 112 paid.
    EXPECT_THAT(rows[1], HasSubstr(",1,2025-01-01,1200.00,100.00,12.00,12.00,1100.00,112.00"));
    // Interest falls by 1.00 a month from 12.00 to 1.00, and 12 + 11 + ... + 1 makes the 78.00 to
    // date.
    EXPECT_THAT(rows[12], HasSubstr(",12,2025-12-01,100.00,100.00,1.00,78.00,0.00,101.00"));
    // Interest alone, then the level payment over the four payments left.
    const auto io = run({"payment", "--amount", "1000", "--rate", "12", "--term", "6",
                         "--interest-only", "2", "--format", "csv"});
    // Two payments of 10.00 are interest alone, then 1,000 over four payments at 1 % takes 256.28
    // each. Interest is 20.00 + 25.12 = 45.12, and the total paid 1,045.12.
    EXPECT_THAT(lines_of(io.out, "\r\n")[1], HasSubstr(",256.28,45.12,1045.12"));
    // The balance due with payment 3 of a year's loan.
    const auto balloon =
        run({"payment", "--amount", "1000", "--rate", "12", "--term", "12", "--balloon", "3",
             "--rounding", "cents", "--schedule", "--format", "csv"});
    rows = lines_of(balloon.out, "\r\n");
    // The schedule stops at the balloon: a header and three payments, though the term is 12.
    ASSERT_EQ(rows.size(), 4u);
    // Level payments of 88.85 leave 841.51 after the second. The third pays all of that with its
    // interest of 8.42, 849.93 in all, and interest to date is 10.00 + 9.21 + 8.42 = 27.63.
    EXPECT_THAT(rows[3], HasSubstr(",841.51,841.51,8.42,27.63,0.00,849.93"));
}

TEST(LoanTerms, AnOddFirstPeriodFromTheFundingDate) {
    // 10,000 at 12 % funded 40 days before the first payment: one month and
    // 12 odd days (f = 0.4); funded one month before, the regular loan.
    const auto odd = run({"payment", "--amount", "10000", "--rate", "12", "--term", "12", "--first",
                          "2025-03-01", "--funded", "2025-01-20", "--schedule", "--rounding",
                          "cents", "--format", "csv"});
    ASSERT_EQ(odd.status, 0) << odd.err;
    const auto rows = lines_of(odd.out, "\r\n");
    ASSERT_EQ(rows.size(), 13u);
    // 10,000 x ((1 + 0.4 x 0.01) x 1.01 - 1) = 140.40 of interest first.
    EXPECT_THAT(rows[1], HasSubstr(",1,2025-03-01,10000.00,751.64,140.40,"));
    // The expected payment is worked out apart from the program: 10,000 over the sum of the
    // discount factors, each carrying the odd-days factor 1 + f x i once. That gives 892.04, which
    // is also the row's 751.64 + 140.40.
    const double i = 0.01, f = 0.4;
    double sum = 0;
    for (int k = 0; k < 12; ++k) sum += 1 / ((1 + f * i) * std::pow(1 + i, 1 + k));
    char pmt[32];
    // The commas on both sides make the match a whole field, not digits inside a longer number.
    std::snprintf(pmt, sizeof pmt, ",%.2f,", 10000 / sum);
    EXPECT_THAT(rows[1], HasSubstr(pmt));
    const auto regular =
        run({"payment", "--amount", "10000", "--rate", "12", "--term", "12", "--first",
             "2025-03-01", "--funded", "2025-02-01", "--format", "csv"});
    const auto plain = run({"payment", "--amount", "10000", "--rate", "12", "--term", "12",
                            "--first", "2025-03-01", "--format", "csv"});
    // Funding exactly one month ahead leaves no odd days, so the figures must not move at all.
    EXPECT_EQ(lines_of(regular.out, "\r\n")[1], lines_of(plain.out, "\r\n")[1]);
}

// 780 fortnights are 30 years, so the monthly payment is taken over 360 months and halved to
// 299.78. The ordinary fortnightly payment is 276.58; the difference goes to principal and ends
// the loan early.
TEST(LoanTerms, AcceleratedPaysHalfTheMonthlyPaymentUntilPaid) {
    const auto r =
        run({"payment", "--amount", "100000", "--rate", "6", "--term", "780", "--per-year", "26",
             "--accelerated", "--format", "csv", "--rounding", "cents", "--schedule"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines_of(r.out, "\r\n");
    // Paid off in well under 30 years of fortnights, at 599.55 / 2.
    EXPECT_LT(rows.size(), 700u);
    EXPECT_THAT(rows[1], HasSubstr("," + payment_at(26, 0, 2, 360)));
    EXPECT_THAT(rows.back(), HasSubstr(",0.00,"));
}

// A plain schedule that runs to its payoff before the term (accelerated,
// interest by the day) ends with the row that pays it off, in every format.
TEST(LoanTerms, APlainScheduleEndsAtItsPayoff) {
    // Both terms shorten the loan. By the day, a fortnight costs 100,000 x 0.06 x 14 / 365 =
    // 230.14, against 230.77 at 6 % / 26, so the balance falls a little faster than the level
    // payment assumes.
    const std::vector<std::vector<std::string>> terms{{"--accelerated"},
                                                      {"--compounding", "daily"}};
    const std::vector<std::vector<std::string>> commands{{"payment"}, {"balance", "--paid", "2"}};
    for (const auto& term : terms) {
        for (const auto& command : commands) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--amount", "100000", "--rate", "6", "--term", "780",
                                     "--per-year", "26", "--schedule"});
            args.insert(args.end(), term.begin(), term.end());
            const std::string what = command[0] + " " + term[0];
            // Each format is added to a copy, so `args` stays without one for the default text run
            // at the end.
            auto csv = args;
            csv.insert(csv.end(), {"--format", "csv"});
            const auto c = run(csv);
            ASSERT_EQ(c.status, 0) << what << c.err;
            const auto rows = lines_of(c.out, "\r\n");
            // A full schedule has 781 rows with its header; fewer shows that it stopped at the
            // payoff.
            EXPECT_LT(rows.size(), 781u) << what;
            EXPECT_THAT(rows.back(), ::testing::EndsWith(",0.00")) << what;
            auto json = args;
            json.insert(json.end(), {"--format", "json"});
            // An empty object would be a schedule row with nothing in it, such as one left for a
            // payment after the payoff.
            EXPECT_THAT(run(json).out, ::testing::Not(HasSubstr("{}"))) << what;
            EXPECT_THAT(lines_of(run(args).out).back(), ::testing::EndsWith(" 0.00")) << what;
        }
    }
}

TEST(LoanTerms, CombinationsThatMeanNothingAreRefused) {
    // `named` lists fragments that must all appear in the error, usually both options in conflict,
    // so the user can see which pair to change. Cases that need another loan pass its terms as a
    // third argument. The term limit follows the payments a year: 300 quarterly payments are 75
    // years.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> named;
    } cases[] = {
        {with_loan("payment", {"--accelerated"}), {"--accelerated", "--per-year"}},
        {with_loan("payment", {"--accelerated", "--per-year", "24"}),
         {"--accelerated", "--per-year 24"}},
        {with_loan("payment", {"--per-year", "24", "--first", "2025-01-16"}),
         {"--first", "--per-year 24"}},
        {with_loan("payment", {"--per-year", "4"},
                   {"--amount", "1", "--rate", "1", "--term", "301"}),
         {"--term", "below 301"}},
        {with_loan("balance", {"--paid", "1", "--per-year", "7"}), {"--per-year", "'7'"}},
        {with_loan("dropin", {"--extra", "10", "--per-year", "26", "--accelerated"}),
         {"--accelerated", "--per-year"}},
        {with_loan("payment", {"--balloon", "360"}), {"--balloon", "--term", "360"}},
        {with_loan("balance", {"--paid", "3", "--interest-only", "361"}),
         {"--interest-only", "--term"}},
        // A balloon within the interest alone repays nothing.
        {with_loan("payment", {"--interest-only", "3", "--balloon", "2", "--schedule"}),
         {"--balloon", "--interest-only", "payment 2"}},
        {with_loan("balance", {"--paid", "1", "--interest-only", "3", "--balloon", "3"}),
         {"--balloon", "--interest-only", "above 3"}},
        {with_loan("payment", {"--per-year", "26", "--accelerated", "--method", "equal-principal"}),
         {"--accelerated", "--method"}},
        {with_loan("payment", {"--per-year", "52", "--accelerated", "--balloon", "5"}),
         {"--accelerated", "--balloon"}},
        {with_loan("payment", {"--first", "2025-03-01", "--funded", "2025-03-02"}),
         {"--funded", "--first", "after"}},
        {with_loan("payment", {"--first", "2025-03-01", "--funded", "2024-02-28"}),
         {"--funded", "--first", "a year"}},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        // A refusal comes before any output, so a script reading the output never gets part of a
        // result.
        EXPECT_EQ(r.out, "");
        for (const std::string& name : c.named) EXPECT_THAT(r.err, HasSubstr(name));
    }
    // 75 years of weekly payments are taken; the monthly limit stands.
    EXPECT_EQ(run(with_loan("payment", {"--per-year", "52"},
                            {"--amount", "1000", "--rate", "5", "--term", "3900"}))
                  .status,
              0);
    // 900 monthly payments are the same 75 years, so 901 is the first term refused.
    const auto monthly =
        run(with_loan("payment", {}, {"--amount", "1", "--rate", "1", "--term", "901"}));
    EXPECT_EQ(monthly.status, 2);
    EXPECT_THAT(monthly.err, HasSubstr("--term: '901' is not accepted; it takes a number above 0 "
                                       "and below 901, with at most 2 decimals"));
}

// On 100,000 at 1,000 %, the monthly payment is about 83,333, but the 31 days before 2027-01-01
// cost 100,000 x 10 x 31 / 365 = 84,932. Nothing would be left for principal from the first
// payment on.
TEST(LoanTerms, InterestByTheDayAboveThePaymentIsRefused) {
    // Longer periods than the level payment's cost more than it: the balance
    // would grow without end (and the cents wrapped).
    const std::vector<std::vector<std::string>> loans = {
        {"--amount", "17", "--rate", "1000", "--term", "170", "--per-year", "4"},
        {"--amount", "1000", "--rate", "95.72", "--term", "60", "--per-year", "1"},
        {"--amount", "100000", "--rate", "1000", "--term", "360"},
        {"--amount", "1000", "--rate", "100", "--term", "360"},
    };
    for (const auto& loan : loans)
        for (const char* command : {"payment", "balance", "dropin", "apr"})
            for (const char* rounding : {"none", "cents"}) {
                // balance and dropin take rates below 99.6 %.
                const bool any_rate = command == std::string("payment") || command == std::string("apr");
                // loan[3] is the rate. For balance and dropin the higher rates would be refused
                // for the rate itself, not for the interest this test is about.
                if (!any_rate && loan[3] != "95.72") continue;
                std::vector<std::string> args{command};
                args.insert(args.end(), loan.begin(), loan.end());
                args.insert(args.end(), {"--compounding", "daily", "--rounding", rounding, "--first",
                                         "2027-01-01"});
                // `command` is a char pointer, so it is made a string to compare the text and not
                // the address.
                if (command == std::string("balance")) args.insert(args.end(), {"--paid", "3"});
                if (command == std::string("dropin")) args.insert(args.end(), {"--extra", "1"});
                const auto r = run(args);
                EXPECT_EQ(r.status, 2) << command << " " << loan[1] << " " << rounding;
                EXPECT_EQ(r.out, "");
                EXPECT_THAT(r.err, HasSubstr("--compounding daily")) << r.err;
                EXPECT_THAT(r.err, HasSubstr("interest of payment 1")) << r.err;
            }
    // The solvers' loan at the rate or amount found: 1,000 at 1,000 % twice
    // a month, whose payment is 420, has a first period of 16 days.
    for (const std::vector<std::string>& solver :
         {std::vector<std::string>{"rate", "--amount", "1000"}, {"amount", "--rate", "1000"}}) {
        // At 24 a year, 1,000 at 1,000 % costs 416.67 a period, which 420 covers; 16 days cost
        // 438.36, which it does not. The check must therefore also apply to the loan a solver
        // arrives at.
        std::vector<std::string> args = solver;
        args.insert(args.end(), {"--payment", "420", "--term", "100", "--per-year", "24",
                                 "--compounding", "daily", "--first", "2027-01-01"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << solver[0];
        EXPECT_THAT(r.err, HasSubstr("interest of payment 1")) << r.err;
    }
    const auto batch = cli_test::run_with_input(
        {"batch", "payment", "--rounding", "cents"},
        "amount,rate,term,per-year,compounding,first\n17,1000,170,4,daily,2027-01-01\n");
    EXPECT_NE(batch.status, 0);
    // The two streams are joined, so the test holds whichever of them carries the row's error.
    EXPECT_THAT(batch.out + batch.err, HasSubstr("interest of payment 1"));
    // A daily loan the payment covers is still worked out.
    const auto fine = run({"payment", "--amount", "1000", "--rate", "12", "--term", "12",
                           "--compounding", "daily", "--rounding", "cents", "--first", "2027-01-01"});
    // The first 31 days cost 10.19 against a payment of about 88.85, so the refusal must not catch
    // every daily loan.
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_THAT(fine.out, HasSubstr("Interest paid       $ 66.10"));
}

TEST(LoanTerms, BatchTakesThemAsColumns) {
    const auto r = cli_test::run_with_input(
        {"batch", "payment"}, "amount,rate,term,per-year\n100000,6,780,26\n100000,6,360,\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines_of(r.out, "\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[1], HasSubstr("," + payment_at(26, 780) + ","));
    // The empty per-year cell counts as 12, as leaving out the option does, and gives 599.55; the
    // row above gives 276.58, so one row's setting does not carry into the next.
    EXPECT_THAT(rows[2], HasSubstr("," + payment_at(12, 360) + ","));
}

}  // namespace
