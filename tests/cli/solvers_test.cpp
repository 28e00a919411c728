// `pelverin rate`, `amount` and `apr`: what they solve, the formats they write
// and what they refuse; the rates, amounts and payback terms agree with
// Gnumeric's RATE, PV, NPER and NOMINAL, monthly and at other frequencies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/gnumeric_formulas.h"

namespace {

using cli_test::json_number;
using cli_test::run;
using ::testing::HasSubstr;

// Pairs one run of the program with one spreadsheet formula for one figure of its output. The same
// arguments appear in several cases when more than one figure of a run is compared, as the APR and
// the finance charge are.
struct SheetCase {
    // Given without `--format`: the test appends `--format json` itself, because it reads the
    // figures by their JSON keys.
    std::vector<std::string> args;
    std::string key;      // the JSON figure
    // May hold the marks {payment} and {final_payment}, which the test replaces with figures from
    // the same run before Gnumeric sees the formula. Payments made are negative, by the
    // spreadsheet functions' sign convention.
    std::string formula;  // what Gnumeric says it is
    // A 0 does not ask for an exact match: it selects the half-cent allowance used for money and
    // for whole terms. At 1e-10, a rate of 8 may differ by 8e-10.
    double tolerance;     // relative
};

TEST(Solvers, AgreeWithGnumeric) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    // The factor after RATE turns a period's fraction into a yearly percentage: 12 x 100 = 1200
    // monthly, 5200 weekly, 400 quarterly. In the APR formulas the future value
    // {payment}-{final_payment} corrects the last period: paying p and receiving p - f leaves f
    // paid, so a level-payment function covers a last payment that differs. The present value
    // there is the amount less the fees, 100000 - 3000 = 97000.
    const std::vector<SheetCase> cases = {
        {{"rate", "--amount", "100000", "--payment", "733.76", "--term", "360"},
         "rate", "=RATE(360,-733.76,100000)*1200", 1e-10},
        {{"rate", "--amount", "10000", "--payment", "879.16", "--term", "12"},
         "rate", "=RATE(12,-879.16,10000)*1200", 1e-10},
        {{"rate", "--amount", "250000", "--payment", "1500", "--term", "300"},
         "rate", "=RATE(300,-1500,250000)*1200", 1e-10},
        {{"rate", "--amount", "5000", "--payment", "5100", "--term", "1"},
         "rate", "=RATE(1,-5100,5000)*1200", 1e-10},
        {{"amount", "--payment", "733.76", "--rate", "8", "--term", "360"},
         "amount", "=PV(8/1200,360,-733.76)", 0},
        {{"amount", "--payment", "1234.56", "--rate", "5.25", "--term", "60"},
         "amount", "=PV(5.25/1200,60,-1234.56)", 0},
        {{"amount", "--payment", "99.99", "--rate", "99.5", "--term", "900"},
         "amount", "=PV(99.5/1200,900,-99.99)", 0},
        // A term with a fraction is used unchanged, as PMTAMT uses it (and
        // Gnumeric's PV; its RATE cuts the term to whole periods).
        {{"amount", "--payment", "400", "--rate", "7.5", "--term", "60.5"},
         "amount", "=PV(7.5/1200,60.5,-400)", 0},
        {{"amount", "--payment", "99999999.99", "--rate", "0.01", "--term", "900"},
         "amount", "=PV(0.01/1200,900,-99999999.99)", 0},
        // The APR of a rate is that of the payments in whole cents: the level
        // one and the last, which pays the loan off ({payment} and
        // {final_payment} are the program's own figures).
        {{"apr", "--amount", "100000", "--fees", "3000", "--rate", "8", "--term", "360"},
         "apr", "=RATE(360,-{payment},97000,{payment}-{final_payment})*1200", 1e-10},
        {{"apr", "--amount", "20000", "--fees", "450.50", "--rate", "6.75", "--term", "48"},
         "apr", "=RATE(48,-{payment},19549.5,{payment}-{final_payment})*1200", 1e-10},
        {{"apr", "--amount", "100000", "--fees", "3000", "--rate", "8", "--term", "360"},
         "finance_charge", "=359*{payment}+{final_payment}-97000", 0},
        {{"apr", "--amount", "20000", "--fees", "500", "--payment", "480", "--term", "48"},
         "apr", "=RATE(48,-480,19500)*1200", 1e-10},
        {{"apr", "--amount", "20000", "--fees", "500", "--payment", "480", "--term", "48"},
         "finance_charge", "=48*480-19500", 0},
        {{"apr", "--amount", "100000", "--fees", "3000", "--rate", "8", "--term", "360"},
         "payment", "=PMT(8/1200,360,-100000)", 0},        // At other frequencies and compounding: the nominal rate of the
        // period's (NOMINAL for a compounded one), and the payback term the
        // first whole one NPER reaches.
        {{"rate", "--amount", "100000", "--payment", "510.02", "--term", "260", "--per-year", "26",
          "--compounding", "semiannual"},
         "rate", "=NOMINAL((1+RATE(260,-510.02,100000))^26-1,2)*100", 1e-10},
        {{"rate", "--amount", "40000", "--payment", "65.43", "--term", "3120", "--per-year", "52"},
         "rate", "=RATE(3120,-65.43,40000)*5200", 1e-10},
        {{"rate", "--amount", "30000", "--payment", "1785.4", "--term", "12", "--per-year", "4",
          "--in-advance", "--residual", "12000"},
         "rate", "=RATE(12,-1785.4,30000,-12000,1)*400", 1e-10},
        {{"rate", "--amount", "250000", "--payment", "1486.25", "--term", "300", "--compounding",
          "annual"},
         "rate", "=NOMINAL((1+RATE(300,-1486.25,250000))^12-1,1)*100", 1e-10},
        {{"amount", "--payment", "506.54", "--rate", "4.5", "--term", "240", "--per-year", "24",
          "--compounding", "monthly"},
         "amount", "=PV((1+0.045/12)^(12/24)-1,240,-506.54)", 0},
        {{"amount", "--payment", "1769.84", "--rate", "12", "--term", "10", "--per-year", "1"},
         "amount", "=PV(0.12,10,-1769.84)", 0},
        {{"amount", "--payment", "2000", "--rate", "6", "--term", "24", "--per-year", "2",
          "--residual", "5000"},
         "amount", "=PV(0.03,24,-2000,-5000)", 0},
        {{"payback", "--amount", "100000", "--rate", "10", "--payment", "460", "--per-year", "26"},
         "term", "=ROUNDUP(NPER(0.1/26,-460,100000),0)", 0},
        {{"payback", "--amount", "30000", "--rate", "5", "--payment", "1800", "--per-year", "4",
          "--in-advance", "--residual", "12000"},
         "term", "=ROUNDUP(NPER(0.05/4,-1800,30000,-12000,1),0)", 0},
    };
    // Both vectors run parallel to `cases`: entry k of each belongs to case k. The loop must push
    // to both once per case, or later figures would be compared with another case's formula.
    std::vector<std::string> formulas;
    std::vector<std::string> outputs;
    for (const SheetCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "json"});
        const auto r = run(args);
        // Ends the whole test rather than skipping the case, since a missing entry would shift the
        // ones after it.
        ASSERT_EQ(r.status, 0) << r.err;
        outputs.push_back(r.out);
        std::string formula = c.formula;
        // The braces are part of the mark, so replacing {payment} leaves {final_payment} alone
        // although one name ends with the other.
        for (const std::string key : {"payment", "final_payment"}) {
            const std::string mark = "{" + key + "}";
            // `at` gets its value in the condition before it is read. Each search starts again
            // from the front, which ends because the inserted number holds no brace.
            // std::to_string writes six decimals, enough for cents: a payment of 733.76 makes
            // 359*{payment} into 359*733.760000.
            for (std::size_t at; (at = formula.find(mark)) != std::string::npos;)
                formula.replace(at, mark.size(), std::to_string(json_number(r.out, key)));
        }
        formulas.push_back(formula);
    }
    // The formulas go over together in one call, after the runs have filled in their marks, and
    // the values are read back by position.
    const auto sheet = testing_support::gnumeric_values(formulas);
    // Must stop here on failure, because the loop below dereferences `sheet`.
    ASSERT_TRUE(sheet) << "Gnumeric did not work the formulas out";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string& out = outputs[k];
        const double ours = json_number(out, cases[k].key);
        const double theirs = (*sheet)[k];
        // Money is written to the cent: Gnumeric's value rounded to it.
        const double allowed =
            cases[k].tolerance > 0 ? cases[k].tolerance * std::fabs(theirs) : 0.005 + 1e-9;
        // For money the half cent covers the rounding of our figure, and the extra 1e-9 covers
        // binary error when the difference falls right on that half cent. The message shows the
        // formula with its marks already replaced, so it can be pasted into a sheet.
        EXPECT_NEAR(ours, theirs, allowed) << formulas[k] << "\n" << out;
    }
}

TEST(Solvers, RatesToFourDecimalsOnATerminalAndTenForScripts) {
    // 879.16 is the payment at 10 % rounded up to the cent, so the solved rate lies slightly above
    // 10, and the decimals kept by each format become visible.
    const std::vector<std::string> loan{"rate", "--amount", "10000", "--payment", "879.16",
                                        "--term", "12"};
    const auto text = run(loan);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Loan amount       $ 10,000.00\n"
              "Periodic payment  $ 879.16\n"
              "Term of loan      12.00 periods\n"
              "\n"
              "Interest rate     10.0002 %\n");
    auto csv_args = loan;
    csv_args.insert(csv_args.end(), {"--format", "csv"});
    const auto csv = run(csv_args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // MatchesRegex has to match the whole output, so an extra line or column fails too. Three
    // decimals are fixed and seven left open, which pins the count at ten without repeating the
    // solver's last digits.
    EXPECT_THAT(csv.out, ::testing::MatchesRegex("amount,payment,term,rate\r\n"
                                                 "10000\\.00,879\\.16,12\\.00,10\\.000[0-9]{7}\r\n"));

    // Gives the payment in place of the rate. The expected figures follow by hand: 20000 - 500 =
    // 19500 financed, and 48 x 480 - 19500 = 3540 of finance charge.
    const auto apr = run({"apr", "--amount", "20000", "--fees", "500", "--payment", "480",
                          "--term", "48", "--format", "json"});
    ASSERT_EQ(apr.status, 0) << apr.err;
    // The rate that was not given keeps its key with null, where the text output below drops the
    // line.
    EXPECT_THAT(apr.out, HasSubstr("\"inputs\": {\"amount\": 20000.00, \"fees\": 500.00, "
                                   "\"rate\": null, \"term\": 48.00}"));
    EXPECT_THAT(apr.out, ::testing::ContainsRegex(
                             "\"figures\": \\{\"apr\": [0-9]+\\.[0-9]{10}, \"payment\": 480\\.00, "
                             "\"final_payment\": 480\\.00, \"amount_financed\": 19500\\.00, \"finance_charge\": 3540\\.00\\}"));
    const auto apr_text = run({"apr", "--amount", "20000", "--fees", "500", "--payment", "480",
                               "--term", "48"});
    // The rate that was not given has no line.
    EXPECT_THAT(apr_text.out, ::testing::Not(HasSubstr("Interest rate")));
}

TEST(Solvers, RefusalsSayWhyWithStatus2) {
    // Several cases sit just past a limit: 12 x 999.99 = 11999.88 falls short of 12000, 12 x 99 =
    // 1188 falls short of the 1190 financed, and fees of 1000 leave nothing of a loan of 1000.
    struct Case {
        std::vector<std::string> args;
        // A part of the error text, so a short entry checks just that the option is named; the
        // first case spells out its line with the command's prefix and newline.
        std::string says;
    } cases[] = {
        {{"rate", "--amount", "12000", "--payment", "999.99", "--term", "12"},
         "pelverin rate: --payment: no rate of 0 or more; the payments (payment x term) must add "
         "up to at least the loan amount\n"},
        {{"rate", "--amount", "12000", "--payment", "0", "--term", "12"}, "--payment"},
        {{"rate", "--amount", "12000", "--term", "12"}, "--payment is missing"},
        {{"amount", "--payment", "500", "--rate", "1000.1", "--term", "12"}, "--rate"},
        {{"amount", "--payment", "500", "--rate", "8", "--term", "12", "--format", "prn"},
         "amount has no table"},
        {{"apr", "--amount", "1000", "--fees", "1000", "--rate", "8", "--term", "12"},
         "--fees: the fees must be less than the loan amount"},
        {{"apr", "--amount", "1000", "--fees", "-1", "--rate", "8", "--term", "12"}, "--fees"},
        {{"apr", "--amount", "1000", "--rate", "8", "--payment", "90", "--term", "12"},
         "--rate or --payment: give one of them"},
        {{"apr", "--amount", "1000", "--term", "12"}, "--rate or --payment: give one of them"},
        {{"apr", "--amount", "1200", "--fees", "10", "--payment", "99", "--term", "12"},
         "more than the amount financed"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << r.out;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args[0];
        // A refusal leaves standard output empty, so a script reading it gets no partial answer.
        EXPECT_EQ(r.out, "");
    }
}

// Many loans through batch: each line answered as its own run answers it,
// the refusals named by line.
TEST(Solvers, InBatch) {
    // An empty field counts as an option not given: the first loan has a rate and no payment, the
    // second the reverse. The third gives both and is refused.
    const auto r = cli_test::run_with_input({"batch", "apr", "--format", "csv"},
                                            "amount,fees,rate,payment,term\n"
                                            "100000,3000,8,,360\n"
                                            "20000,500,,480,48\n"
                                            "20000,500,8,480,48\n");
    // One refused line sets the status of the whole batch, although the other two are still
    // answered.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 4: --rate or --payment: give one of them (the annual interest rate in "
                     "percent, or the payment of each period)\n");
    const auto one = run({"apr", "--amount", "100000", "--fees", "3000", "--rate", "8", "--term",
                          "360", "--format", "csv"});
    const auto two = run({"apr", "--amount", "20000", "--fees", "500", "--payment", "480",
                          "--term", "48", "--format", "csv"});
    // Skips the header line, whose end is the first CRLF, and keeps the row.
    const std::string row_one = one.out.substr(one.out.find("\r\n") + 2);
    const std::string row_two = two.out.substr(two.out.find("\r\n") + 2);
    // The lead column numbers the loans from 1, unlike the line numbers of the refusals. The row's
    // closing CRLF is cut off, so the check covers the fields and not how the line ends.
    EXPECT_THAT(r.out, HasSubstr("1," + row_one.substr(0, row_one.size() - 2)));
    EXPECT_THAT(r.out, HasSubstr("2," + row_two.substr(0, row_two.size() - 2)));
}

}  // namespace
