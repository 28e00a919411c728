// Extra principal payments on payment and balance: the rows against an
// oracle of their own definition (each extra comes off the balance after the
// row's principal, never below 0; the payment stays; the row that can pay
// the loan off does), the figures, batch columns and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/extra_payments.h"
#include "cli/run.h"
#include "formulas/loan_terms.h"
#include "support/ssconvert.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

// The extra scheduled with payment k.
using Scheduled = std::function<double(long k)>;

// While oracle builds a row, these amounts are in the arithmetic's units, whole cents or dollars;
// its last loop turns them into dollars. A row that pays the loan off leaves end and extra at the
// 0 they start with.
struct OracleRow {
    double balance, principal, interest, end, paid, extra;
};

// The schedule by its definition, in whole cents when `cents` (each amount
// an integer number of cents, the interest balance x rate / 1200 half up),
// else unrounded; rate in percent a year, monthly. Amounts come out in dollars.
std::vector<OracleRow> oracle(double amount, double rate, long term, bool cents,
                              const Scheduled& extra) {
    const double unit = cents ? 100 : 1;  // the arithmetic's units a dollar
    // The rate is in percent a year, so 1200 turns it into a fraction a month: 7.25 gives about
    // 0.0060417.
    const double i = rate / 1200;
    // The level payment of an annuity, amount x i / (1 - (1 + i)^-term). It needs a rate above 0,
    // since a rate of 0 would divide 0 by 0. For the loan here it comes to about 398.387 dollars.
    double payment = amount * unit * i / (1 - std::pow(1 + i, -static_cast<double>(term)));
    // In cents the payment is itself rounded half up before a row is built, 39838.7 to 39839, so
    // the rows repay with 398.39 and the last one takes up the difference.
    if (cents) payment = std::floor(payment + 0.5);
    // The rate as a whole number of hundredths of a percent, 7.25 as 725, so that the interest in
    // cents can be worked out in integers without binary rounding.
    const auto bp = static_cast<std::int64_t>(std::llround(rate * 100));
    std::vector<OracleRow> rows;
    double balance = amount * unit;
    for (long k = 1; k <= term; ++k) {
        OracleRow r{};
        r.balance = balance;
        // Balance x bp / 120000 is a month's interest in cents. Doubling the product and adding
        // 120000 before the division by 240000 rounds it half up: 2,000,000 x 725 x 2 + 120000
        // over 240000 gives 12083, or 120.83 dollars.
        r.interest = cents ? static_cast<double>((static_cast<std::int64_t>(balance) * bp * 2 + 120000) /
                                                 240000)
                           : balance * i;
        // The payoff row takes the whole balance with its interest, so its payment may differ from
        // the level one. The last row of the term must do so too, or what the rounded payment
        // leaves over would stay unpaid.
        if (balance + r.interest <= payment || k == term) {
            r.principal = balance;
            r.paid = balance + r.interest;
        } else {
            r.principal = payment - r.interest;
            r.paid = payment;
            // The scheduled principal comes off first; what is left is the most an extra can
            // repay. An extra of 1,000,000 on payment 2 is cut to it, which brings the end balance
            // to exactly 0.
            const double left = balance - r.principal;
            // Rounding brings the product back to a whole number of cents, since 100.55 x 100 need
            // not be exactly 10055 in binary.
            r.extra = std::min(std::round(extra(k) * unit), left);
            // Without cents the unit is 1, and the rounding above would turn 100.55 into 101, so
            // the extra is taken again as it was scheduled.
            if (!cents) r.extra = std::min(extra(k), left);
            r.end = left - r.extra;
        }
        rows.push_back(r);
        balance = r.end;
        // An extra can clear the balance before the term is over. Stopping here keeps a row of
        // zeros from following, so the number of rows is the number of payments made.
        if (r.end <= 0) break;
    }
    // The division waits until the schedule is complete, because the loop carries the balance from
    // row to row in its own units.
    for (OracleRow& r : rows)
        for (double* v : {&r.balance, &r.principal, &r.interest, &r.end, &r.paid, &r.extra}) *v /= unit;
    return rows;
}

// The schedule table of a CSV output as text fields, without its heading line: payment k is at
// index k - 1.
std::vector<std::vector<std::string>> table_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = cli_test::lines_of(cli_test::table_of(csv), "\r\n");
    for (std::size_t k = 1; k < lines.size(); ++k) rows.push_back(testing_support::csv_fields(lines[k]));
    return rows;
}

// One way of paying extra, told twice: as the command line gives it and as a function of the
// payment number for the oracle. The two must describe the same schedule by hand, dates included.
struct Case {
    // Option and value in turn. The tests label their failures with options[1], and the plain test
    // reads the list two by two, so a case needs at least one full pair and no option without a
    // value.
    std::vector<std::string> options;  // besides the loan
    Scheduled extra;
};

// 20,000 at 7.25 % over 60 payments, first payment 03/15/2027.
const std::vector<std::string> kLoan{"--amount", "20000", "--rate", "7.25", "--term", "60",
                                     "--first", "2027-03-15"};

// Shared by the cents test and the plain one, so a case added here is checked in both roundings.
const std::vector<Case>& cases() {
    static const std::vector<Case> kCases{
        {{"--extra", "250"}, [](long) { return 250.0; }},
        {{"--extra", "100.55", "--extra-from", "7", "--extra-every", "3"},
         [](long k) { return k >= 7 && (k - 7) % 3 == 0 ? 100.55 : 0.0; }},
        // A one-off by number and one by date (09/01/2028 falls to payment
        // 19 of 09/15/2028), beside the recurring extra.
        {{"--extra", "50", "--extra-on", "12:5000", "--extra-on", "2028-09-01:1234.56"},
         [](long k) { return 50.0 + (k == 12 ? 5000 : 0) + (k == 19 ? 1234.56 : 0); }},
        // The same one-offs in one text, parted by a space (as a batch's cell holds them).
        {{"--extra", "50", "--extra-on", "12:5000 2028-09-01:1234.56"},
         [](long k) { return 50.0 + (k == 12 ? 5000 : 0) + (k == 19 ? 1234.56 : 0); }},
        // More than the balance: the loan is paid off at once.
        {{"--extra-on", "2:1000000"}, [](long k) { return k == 2 ? 1000000.0 : 0.0; }},
        // An extra of 0 changes nothing.
        {{"--extra", "0"}, [](long) { return 0.0; }},
    };
    return kCases;
}

TEST(ExtraPayments, CentsRowsAndFiguresAreTheOraclesExactly) {
    for (const Case& c : cases()) {
        std::vector<std::string> args = cli_test::with_loan(
            "payment", {"--schedule", "--rounding", "cents", "--format", "csv"}, kLoan);
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto want = oracle(20000, 7.25, 60, true, c.extra);
        // The same loan without extras, the base that the interest saved is measured from.
        const auto without = oracle(20000, 7.25, 60, true, [](long) { return 0.0; });
        const auto rows = table_rows(r.out);
        // This has to stop the test on a mismatch, as the loop below reads want at the indices of
        // rows.
        ASSERT_EQ(rows.size(), want.size()) << c.options[1];
        double interest = 0, extras = 0, principal = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const OracleRow& w = want[k];
            // Despite its name it gives the column's number as printed, a dollar amount or, in
            // column 8, the rate in percent.
            const auto cents = [&](std::size_t col) { return std::stod(rows[k][col]); };
            SCOPED_TRACE(c.options[1] + " row " + std::to_string(k + 1));
            // Both sides are whole cents over 100, one parsed from text and one divided, so they
            // can be compared as equal doubles without a tolerance of their own.
            EXPECT_DOUBLE_EQ(cents(2), w.balance);
            EXPECT_DOUBLE_EQ(cents(3), w.principal);
            EXPECT_DOUBLE_EQ(cents(4), w.interest);
            EXPECT_DOUBLE_EQ(cents(6), w.end);
            EXPECT_DOUBLE_EQ(cents(7), w.paid);
            EXPECT_DOUBLE_EQ(cents(8), 7.25);  // the rate, then the extra, end the row
            EXPECT_DOUBLE_EQ(cents(9), w.extra);
            // Interest and extras are summed from the oracle, to hold the printed figures against;
            // the principal is summed from the printed rows, so that the table must repay the loan
            // by itself.
            interest += w.interest, extras += w.extra, principal += cents(3) + cents(9);
        }
        EXPECT_NEAR(principal, 20000, 1e-6);  // principal and extras repay the amount
        double interest_without = 0;
        for (const OracleRow& w : without) interest_without += w.interest;
        // The first line of the output holds the headings and the second the loan's figures, apart
        // from the schedule table that table_rows reads.
        const auto fields = testing_support::csv_fields(cli_test::lines_of(r.out, "\r\n")[1]);
        const auto header = testing_support::csv_fields(cli_test::lines_of(r.out, "\r\n")[0]);
        // Finds a figure by its heading rather than by position. A lambda that returns a value
        // can't use ASSERT, so a missing heading is reported by EXPECT and then stands as -1,
        // without reading past the fields.
        const auto figure = [&](const std::string& key) {
            const auto at = std::find(header.begin(), header.end(), key);
            EXPECT_NE(at, header.end()) << key;
            return at == header.end() ? -1.0 : std::stod(fields[static_cast<std::size_t>(at - header.begin())]);
        };
        EXPECT_DOUBLE_EQ(figure("loan_payments_made"), static_cast<double>(want.size()));
        EXPECT_NEAR(figure("loan_interest_paid"), interest, 1e-6);
        EXPECT_NEAR(figure("loan_extra_paid"), extras, 1e-6);
        // For the case with an extra of 0 both sums are the same, so the interest saved must come
        // to 0.
        EXPECT_NEAR(figure("loan_interest_saved"), interest_without - interest, 1e-6);
        EXPECT_DOUBLE_EQ(figure("loan_final_payment"), want.back().paid);
    }
}

// Calls extra_outcome directly instead of a command, so the unrounded rows are compared as doubles
// and not as printed text.
TEST(ExtraPayments, PlainRowsAreTheOraclesToOnePartInABillion) {
    for (const Case& c : cases()) {
        cli::ExtraInput in;
        for (std::size_t k = 0; k < c.options.size(); k += 2) {
            const std::string& o = c.options[k];
            // The value of --extra-on is a text such as 12:5000, of which stod would read just the
            // 12. It goes into in.on as written, for extra_outcome to take apart.
            const double v = o == "--extra-on" ? 0 : std::stod(c.options[k + 1]);
            if (o == "--extra") in.amount = v;
            if (o == "--extra-from") in.from = v;
            if (o == "--extra-every") in.every = v;
            if (o == "--extra-on") in.on.push_back(c.options[k + 1]);
        }
        // The rate is a fraction here, 0.0725, where the oracle takes 7.25 percent. The date is
        // dereferenced at once, which holds because 03/15/2027 exists.
        const cli::ExtraOutcome got = cli::extra_outcome(
            {.amount = 20000, .rate = 0.0725, .term = 60, .first = *values::Date::from_ymd(2027, 3, 15)},
            in);
        const auto want = oracle(20000, 7.25, 60, false, c.extra);
        ASSERT_EQ(got.plain_rows.filled(), want.size()) << c.options[1];
        // The tolerance is relative above 1 dollar and absolute below it: 0.00002 at a balance of
        // 20,000, and 1e-9 near 0, where a relative one would allow almost nothing.
        const auto near = [](double a, double b) {
            return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
        };
        for (std::size_t k = 0; k < want.size(); ++k) {
            const values::ScheduleRow& row = got.plain_rows.row(k);
            SCOPED_TRACE(c.options[1] + " row " + std::to_string(k + 1));
            EXPECT_PRED2(near, row.balance, want[k].balance);
            EXPECT_PRED2(near, row.principal, want[k].principal);
            EXPECT_PRED2(near, row.interest, want[k].interest);
            EXPECT_PRED2(near, row.end, want[k].end);
            // by_row may be shorter than the schedule; a row past its end counts as having no
            // extra.
            EXPECT_PRED2(near, k < got.by_row.size() ? got.by_row[k] : 0.0, want[k].extra);
        }
        EXPECT_GE(got.plain_rows.row(want.size() - 1).end, 0.0);  // never below 0
    }
}

// Ties the two commands together: the balance after a number of payments must be the text in
// column 6 of that payment's row.
TEST(ExtraPayments, TheBalanceIsTheScheduleRowsEndBalance) {
    const auto sched = run(cli_test::with_loan(
        "payment", {"--extra", "300", "--schedule", "--rounding", "cents", "--format", "csv"}, kLoan));
    ASSERT_EQ(sched.status, 0) << sched.err;
    const auto rows = table_rows(sched.out);
    // The numbers cover no payment, early and middle ones, and one past the payoff: at 398.39 plus
    // 300 a month, 20,000 is repaid well before payment 50.
    for (const char* paid : {"0", "1", "17", "50"}) {
        const auto r = run(cli_test::with_loan(
            "balance", {"--paid", paid, "--extra", "300", "--rounding", "cents", "--format", "json"},
            kLoan));
        ASSERT_EQ(r.status, 0) << r.err;
        const long k = std::stol(paid);
        // With nothing paid the balance is the amount, past the last row it is 0, and otherwise
        // payment k is at index k - 1 because the headings are dropped.
        const std::string want = k == 0 ? "20000.00"
                                 : static_cast<std::size_t>(k) > rows.size() ? "0.00"
                                                                             : rows[static_cast<std::size_t>(k) - 1][6];
        EXPECT_THAT(r.out, HasSubstr("\"balance\": " + want)) << paid;
    }
}

TEST(ExtraPayments, EveryFormatCarriesTheExtrasOrRefusesThem) {
    // Adds a one-off extra and the schedule to the options under test, so the formats differ in
    // nothing but --format and the output path.
    const auto args = [](std::vector<std::string> more) {
        more.insert(more.end(), {"--extra-on", "3:2500", "--schedule"});
        return cli_test::with_loan("payment", more, kLoan);
    };
    const auto text = run(args({}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("Interest saved"));
    EXPECT_THAT(text.out, HasSubstr("2,500.00"));
    for (const std::string& line : cli_test::lines_of(text.out)) EXPECT_LE(line.size(), 80u) << line;
    const auto json = run(args({"--format", "json"}));
    EXPECT_THAT(json.out, HasSubstr("\"extra\": 2500.00"));
    const auto svg = run(args({"--format", "svg"}));
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_THAT(svg.out, HasSubstr("Extra principal"));
    for (const char* f : {"prn", "wk1"}) EXPECT_EQ(run(args({"--format", f})).status, 0) << f;
    // The workbook goes to /dev/null; what counts here is that the format accepts extras.
    const auto xlsx = run(args({"--format", "xlsx", "-o", "/dev/null"}));
    EXPECT_EQ(xlsx.status, 0) << xlsx.err;
}

TEST(ExtraPayments, RefusalsNameBothOptions) {
    // A set of options that must end in status 2, and the pieces of text its message must hold:
    // the option at fault and the one it conflicts with or the form it takes.
    struct Refused {
        std::vector<std::string> options;
        std::vector<std::string> named;
    };
    // The bounds come from the loan: 61 is one past its 60 payments, and payment 60 falls on
    // 02/15/2032, so 03/16/2032 is after the term. Where one text holds a good and a bad part, as
    // in 3:5 61:5, the message must quote the bad one.
    const std::vector<Refused> kRefused{
        {{"--extra-from", "3"}, {"--extra-from", "--extra"}},
        {{"--extra-every", "2"}, {"--extra-every", "--extra"}},
        {{"--extra", "5", "--extra-from", "61"}, {"--extra-from", "--term"}},
        {{"--extra-on", "61:5"}, {"--extra-on", "--term"}},
        {{"--extra-on", "2032-03-16:5"}, {"--extra-on", "--first", "--term"}},
        {{"--extra-on", "3"}, {"--extra-on", "WHEN:AMOUNT"}},
        {{"--extra-on", "0:5"}, {"--extra-on", "WHEN:AMOUNT"}},
        {{"--extra-on", "3:5 61:5"}, {"--extra-on", "'61:5'", "--term"}},
        {{"--extra-on", "3:5 x"}, {"--extra-on", "'x'", "WHEN:AMOUNT"}},
        {{"--extra", "-1"}, {"--extra"}},
        {{"--extra", "1", "--extra", "2"}, {"--extra"}},
    };
    for (const Refused& c : kRefused) {
        std::vector<std::string> args = cli_test::with_loan("balance", {"--paid", "1"}, kLoan);
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << c.options[0];
        for (const std::string& name : c.named) EXPECT_THAT(r.err, HasSubstr(name)) << c.options[0];
    }
    // The last payment date of the term is inside it.
    EXPECT_EQ(run(cli_test::with_loan("payment", {"--extra-on", "2032-02-15:5"}, kLoan)).status, 0);
}

TEST(ExtraPayments, BatchTakesEachOptionAsAColumnLoanByLoan) {
    // An empty cell stands for an option not given. The loans differ in their extras alone, so a
    // one-off or a start carried over from one line would show in the next loan's figures.
    const std::string input =
        "amount,rate,term,first,extra,extra-from,extra-on\n"
        "20000,7.25,60,2027-03-15,100,5,\n"
        "20000,7.25,60,2027-03-15,0,,12:5000\n"
        "20000,7.25,60,2027-03-15,0,,\n";
    const auto r = cli_test::run_with_input({"batch", "payment", "--format", "json"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each loan as its own command line: a one-off of one loan is not the next's.
    const auto figures_alone = [](std::vector<std::string> more) {
        more.insert(more.end(), {"--format", "json"});
        const std::string out = run(cli_test::with_loan("payment", more, kLoan)).out;
        const auto at = out.find("\"figures\"");
        // Cuts from the figures key up to the first closing brace, which is enough while the
        // figures hold no nested object. The piece can then be looked for unchanged in the batch's
        // output.
        return out.substr(at, out.find('}', at) - at);
    };
    EXPECT_THAT(r.out, HasSubstr(figures_alone({"--extra", "100", "--extra-from", "5"})));
    EXPECT_THAT(r.out, HasSubstr(figures_alone({"--extra", "0", "--extra-on", "12:5000"})));
    EXPECT_THAT(r.out, HasSubstr("\"extra_on\": \"12:5000\""));
    // Searching from the end and cutting there keeps the first two loans out of the checks below,
    // so a null or a 0.00 of theirs can't satisfy them.
    const auto third = r.out.rfind("\"loan\": 3");
    ASSERT_NE(third, std::string::npos) << r.out;
    EXPECT_THAT(r.out.substr(third), HasSubstr("\"extra_on\": null"));
    EXPECT_THAT(r.out.substr(third), HasSubstr("\"interest_saved\": 0.00"));
}

}  // namespace
