// `--rounding cents`: schedules in whole cents through the subcommands, in
// every format, and what the mode refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

using Rows = std::vector<std::vector<std::string>>;

// The data rows of a CSV output's table, without the loan's columns, each
// split at its commas (no field is quoted).
Rows csv_rows(const std::string& output) {
    const std::string csv = cli_test::table_of(output);
    Rows rows;
    // table_of ends the lines it emits with "\r\n", the last one too, so the loop leaves no tail
    // behind. For empty output the search gives npos, npos + 2 wraps round to 1, the next search
    // finds nothing and the rows come back empty.
    std::size_t from = csv.find("\r\n") + 2;  // past the header
    for (std::size_t at; (at = csv.find("\r\n", from)) != std::string::npos; from = at + 2)
        rows.push_back(testing_support::csv_fields(csv.substr(from, at - from)));
    return rows;
}

// "1234.56" as 123456 cents; the text must have exactly two decimals.
std::int64_t cents(const std::string& text) {
    // For "1234.56" the point is at 4 and the size is 7. EXPECT rather than ASSERT, since a
    // function that returns a value can't use ASSERT: a badly formed text is recorded as a failure
    // and still converted.
    const std::size_t point = text.find('.');
    EXPECT_EQ(point + 3, text.size()) << text;
    // Rounded, not cut: 0.29 * 100 is 28.999999999999996 in a double, which a cast would make 28
    // cents.
    return std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

// Takes args by value, so a base list can be reused by several runs. The order is kept, which is
// why the calls below put the subcommand first and wrap the options as `more`.
std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Indexes into a row from csv_rows, in the order of the CSV header that the first test pins. The
// worksheet test uses BALANCE to END as sheet columns as well, so a new column can't just be
// slipped in between.
enum Col { NUMBER, DATE, BALANCE, PRINCIPAL, INTEREST, ACCRUED, END, PAID, RATE, EXTRA };

// Each row's principal and interest make its payment, each row starts where
// the last ended, the principals (and drop-ins) come to the amount and the
// loan ends at 0.00; what a row takes off the balance beyond its principal
// is its extra.
void expect_invariants(const Rows& rows, std::int64_t amount, const std::string& what) {
    // ASSERT, because rows.back() at the end needs a row.
    ASSERT_FALSE(rows.empty()) << what;
    std::int64_t principals = 0, dropped = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // Guards the indexing below, which goes up to EXTRA, the tenth field.
        ASSERT_EQ(r.size(), 10u) << what;
        EXPECT_EQ(cents(r[PRINCIPAL]) + cents(r[INTEREST]), cents(r[PAID])) << what << " " << i;
        // A balance of 1,001.00 with 332.00 of principal and an end of 569.00 leaves 100.00 that
        // was dropped in.
        const std::int64_t drop = cents(r[BALANCE]) - cents(r[PRINCIPAL]) - cents(r[END]);
        EXPECT_GE(drop, 0) << what << " " << i;
        EXPECT_EQ(drop, cents(r[EXTRA])) << what << " " << i;
        // The first row has no row before it to start from; its balance is tied to the amount by
        // the sum below.
        if (i > 0) {
            EXPECT_EQ(cents(r[BALANCE]), cents(rows[i - 1][END])) << what << " " << i;
        }
        principals += cents(r[PRINCIPAL]);
        dropped += drop;
    }
    // As the rows chain and the last ends at 0.00, the sum of all that was taken off equals the
    // first row's balance, so this is what checks that the schedule starts at the full amount.
    EXPECT_EQ(principals + dropped, amount) << what;
    EXPECT_EQ(rows.back()[END], "0.00") << what;
}

// The number after `"key": ` in a JSON text.
std::string json_figure(const std::string& json, const std::string& key) {
    // The opening quote is part of the marker, so "payment" doesn't match inside "final_payment".
    const std::string marker = "\"" + key + "\": ";
    const std::size_t at = json.find(marker);
    // A text no figure can equal, so a missing key shows up as such and is told apart from a null.
    if (at == std::string::npos) return "<none>";
    const std::size_t from = at + marker.size();
    // The figure stays text, so its decimals are compared too: "0.00" is not "0".
    return json.substr(from, json.find_first_of(",}", from) - from);
}

TEST(CentsRounding, SchedulesKeepTheirInvariantsInEverySubcommand) {
    // Arguments, then the amount in cents that the schedule has to add up to. The second amount is
    // 9999999900 cents, more than 32 bits hold. In the third, a month's interest on 1.00 is far
    // below half a cent.
    const std::vector<std::pair<std::vector<std::string>, std::int64_t>> cases = {
        {{"payment", "--amount", "100000", "--rate", "8", "--term", "360"}, 10000000},
        {{"payment", "--amount", "99999999", "--rate", "99.59", "--term", "900"}, 9999999900},
        {{"payment", "--amount", "1", "--rate", "0.01", "--term", "7"}, 100},
        {{"balance", "--amount", "25000", "--rate", "6.25", "--term", "60", "--paid", "3"},
         2500000},
        {{"payback", "--amount", "100000", "--rate", "10", "--payment", "850"}, 10000000},
        {{"dropin", "--amount", "100000", "--rate", "8", "--term", "360", "--extra", "250",
          "--start", "13", "--periods", "24"},
         10000000},
        {{"dropin", "--amount", "5000", "--rate", "12", "--term", "24", "--extra", "4000"}, 500000},
    };
    for (const auto& [args, amount] : cases) {
        const std::string what = args[0] + " " + args[2];
        const auto csv = run(with(args, {"--rounding", "cents", "--schedule", "--format", "csv"}));
        ASSERT_EQ(csv.status, 0) << what << csv.err;
        const std::string table = cli_test::table_of(csv.out);
        // Checked before the rows are read, because Col relies on this order.
        EXPECT_EQ(table.substr(0, table.find("\r\n")),
                  "payment,date,balance,principal,interest,accrued_interest,end_balance,paid,rate,"
                  "extra");
        const Rows rows = csv_rows(csv.out);
        expect_invariants(rows, amount, what);

        // Run without --schedule: the JSON figure still has to be what the last row of the CSV
        // schedule pays.
        const auto json = run(with(args, {"--rounding", "cents", "--format", "json"}));
        ASSERT_EQ(json.status, 0) << what << json.err;
        EXPECT_EQ(json_figure(json.out, "final_payment"), rows.back()[PAID]) << what;
    }
}

// 1,001.00 at 6 % for 3 periods, worked by hand: 337.01 a month, half a cent
// of interest in the first two rows (5.005, 3.345), 337.02 to pay it off.
TEST(CentsRounding, AWorkedLoanAsTextPrnAndJson) {
    // Kept without a first date for the balance runs below; `loan` adds one.
    const std::vector<std::string> base{"--amount", "1001", "--rate",     "6",
                                        "--term",   "3",    "--rounding", "cents"};
    const std::vector<std::string> loan = with(base, {"--first", "01/29/2023"});
    const auto text = run(with({"payment"}, with(loan, {"--schedule"})));
    ASSERT_EQ(text.status, 0) << text.err;
    // Row 1 pays 337.01 - 5.01 = 332.00 of principal. Row 3 owes 335.34 and 1.68 of interest,
    // hence 337.02, and 2 * 337.01 + 337.02 = 1,011.04. The dates go from 02/28 back to the 29th,
    // so a short month doesn't shift the later ones.
    EXPECT_EQ(text.out,
              "Loan amount         $ 1,001.00\n"
              "Interest rate       6.00 %\n"
              "Term of loan        3.00 periods\n"
              "First payment date  01/29/2023\n"
              "\n"
              "Periodic payment    $ 337.01\n"
              "Interest paid       $ 10.04\n"
              "Total amount paid   $ 1,011.04\n"
              "Final payment       $ 337.02\n"
              "\n"
              // 86 columns: the table goes in two blocks of 80 at most.
              "Pmt. #        Date   Balance  Principal  Interest\n"
              "     1  01/29/2023  1,001.00     332.00      5.01\n"
              "     2  02/28/2023    669.00     333.66      3.35\n"
              "     3  03/29/2023    335.34     335.34      1.68\n"
              "\n"
              "Pmt. #  Accrued Int.  End Balance    Paid\n"
              "     1          5.01       669.00  337.01\n"
              "     2          8.36       335.34  337.01\n"
              "     3         10.04         0.00  337.02\n");

    const auto prn = run(with({"payment"}, with(loan, {"--format", "prn"})));
    ASSERT_EQ(prn.status, 0) << prn.err;
    EXPECT_THAT(prn.out, HasSubstr("    2     02/28/2023       669.00     333.66         3.35"
                                   "         8.36       335.34"));
    EXPECT_THAT(prn.out, HasSubstr("    3     03/29/2023       335.34     335.34         1.68"
                                   "        10.04         0.00"));

    // The balance after k payments is row k's end balance.
    for (const auto& [paid, left] : std::vector<std::pair<std::string, std::string>>{
             {"0", "1001.00"}, {"1", "669.00"}, {"2", "335.34"}, {"3", "0.00"}, {"9", "0.00"}}) {
        // Paying 9 times on a 3-period loan stays at 0.00 and doesn't go negative.
        const auto b = run(with({"balance", "--paid", paid}, with(base, {"--format", "json"})));
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(json_figure(b.out, "balance"), left) << paid;
        EXPECT_EQ(json_figure(b.out, "payment"), "337.01");
    }

    // With 100.00 dropped in twice: row 2's interest is 2.845 on 569.00.
    const auto d = run(with({"dropin", "--extra", "100", "--periods", "2"},
                            with(loan, {"--format", "json"})));
    ASSERT_EQ(d.status, 0) << d.err;
    // Row 1 ends at 1001.00 - 332.00 - 100.00 = 569.00. Row 2 has 2.85 of interest and 334.16 of
    // principal, and ends at 134.84 after its extra. Row 3 adds 0.67 of interest and pays 135.51.
    // The interest is 5.01 + 2.85 + 0.67 = 8.53, against 10.04 without the extras.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"interest_without", "10.04"},
             {"total_paid_without", "1011.04"},
             {"interest_with", "8.53"},
             {"total_paid_with", "1009.53"},
             {"interest_saved", "1.51"},
             {"periods_with", "3.00"},
             {"prepaid", "200.00"},
             {"final_payment", "135.51"}})
        EXPECT_EQ(json_figure(d.out, key), value) << key;
}

TEST(CentsRounding, TheWorksheetHoldsTheSameCents) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    testing_support::TempDir dir("pelverin-cents-wk1");
    const std::vector<std::string> loan{"payment", "--amount", "25000", "--rate",     "7.35",
                                        "--term",  "36",       "--rounding", "cents"};
    const auto csv = run(with(loan, {"--format", "csv", "--schedule"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Rows rows = csv_rows(csv.out);
    const auto wk1 = run(with(loan, {"--format", "wk1", "-o", (dir / "C.WK1").string()}));
    ASSERT_EQ(wk1.status, 0) << wk1.err;
    bool ok = false;
    const auto sheet = testing_support::read_back(dir / "C.WK1", dir / "c.csv", ok);
    ASSERT_TRUE(ok);
    // The table starts below other lines of the sheet, so its first row is found by the payment
    // number, padded to four characters as the cell holds it.
    std::size_t first = 0;
    while (first < sheet.size() && testing_support::cell(sheet, first, 0) != "   1") ++first;
    ASSERT_LT(first, sheet.size());
    // One row for each period of the term; it also keeps an empty schedule from passing the loop
    // below unchecked.
    ASSERT_EQ(rows.size(), 36u);
    // Compared as whole cents, since a cell comes back as a double.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c : {BALANCE, PRINCIPAL, INTEREST, ACCRUED, END})
            EXPECT_EQ(std::llround(testing_support::number(sheet, first + i, c) * 100),
                      cents(rows[i][c]))
                << "row " << i + 1 << " column " << c;
}

// In cents the figures are the same, with final_payment after them; the
// payback too long to trust included.
TEST(CentsRounding, TheSameFiguresAndFinalPayment) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"payment", "--amount", "1000", "--rate", "6", "--term", "12"},
             {"balance", "--amount", "1000", "--rate", "6", "--term", "12", "--paid", "1"},
             {"dropin", "--amount", "1000", "--rate", "6", "--term", "12", "--extra", "10"},
             {"payback", "--amount", "1000", "--rate", "6", "--payment", "100"},
             {"payback", "--amount", "100000", "--rate", "10", "--payment", "834"}}) {
        const auto none = run(with(args, {"--format", "csv"}));
        const auto cents = run(with(args, {"--format", "csv", "--rounding", "cents"}));
        ASSERT_EQ(none.status, 0) << none.err;
        ASSERT_EQ(cents.status, 0) << cents.err;
        std::string header = none.out.substr(0, none.out.find("\r\n"));
        // Where there is a notes column it stays last: "a,notes" becomes "a,final_payment,notes",
        // while "a" becomes "a,final_payment". The header lines are compared, not the values under
        // them.
        const std::size_t notes = header.find(",notes");
        header.insert(notes == std::string::npos ? header.size() : notes, ",final_payment");
        EXPECT_EQ(cents.out.substr(0, cents.out.find("\r\n")), header) << args[0];
    }
}

TEST(CentsRounding, ATermWithDecimalsIsRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"payment", "--amount", "1000", "--rate", "6", "--term", "12.5"},
             {"balance", "--amount", "1000", "--rate", "6", "--term", "12.5", "--paid", "1"},
             {"dropin", "--amount", "1000", "--rate", "6", "--term", "12.5", "--extra", "10"}}) {
        const auto r = run(with(args, {"--rounding", "cents"}));
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_THAT(r.err, HasSubstr("--term: --rounding cents takes a whole number of periods"))
            << args[0];
        // A refusal leaves standard output empty, so no partial result can be taken for an answer.
        EXPECT_EQ(r.out, "");
        // Unrounded, the same term is taken.
        EXPECT_EQ(run(args).status, 0) << args[0];
    }
    // The term is whole here, so the refusal can't come from the rule above.
    const auto bad = run({"payment", "--amount", "1000", "--rate", "6", "--term", "12",
                          "--rounding", "dollars"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("--rounding: 'dollars' is not accepted; it takes none or cents"));
}

// The first month's interest on 100,000 at 10 % is 833.33, so a payment of 834 takes just 0.67 off
// the balance.
TEST(CentsRounding, APaybackTooLongHasNoFinalPayment) {
    const auto r = run({"payback", "--amount", "100000", "--rate", "10", "--payment", "834",
                        "--rounding", "cents", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_figure(r.out, "final_payment"), "null");
    EXPECT_THAT(r.out, HasSubstr("\"notes\""));
}

}  // namespace
