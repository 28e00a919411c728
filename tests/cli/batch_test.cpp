// `pelverin batch`: many loans in one run, each answered as its own run
// would answer it, refusals named by line, the output in input order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/temp_dir.h"

namespace {

using cli_test::run;
using cli_test::run_with_input;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the batch command inside the test process on text held in memory and compares its exit
// status, standard error and standard output with what is expected. Valid loans are written as
// CSV, and the expected answer is either spelled out or put together from one single-loan run per
// record, so batch and single runs have to agree byte for byte. Refused lines, split inputs and
// several jobs are checked through the numbers in the output: errors name the input line, rows
// name the loan. The last test feeds a generated stream and measures the growth of the process's
// memory.
struct Loan {
    std::string amount, rate, term, first;
};

// Each loan gives its own first date, so the expected rows don't depend on the day of the run.
// 01/31/2023 is a day the following month lacks, which makes the schedule's date stepping part of
// the comparison.
const std::vector<Loan> kLoans{{"100000", "8", "360", "02/01/2024"},
                               {"5000", "6.5", "24", "01/31/2023"},
                               {"250000", "12", "12", "01/29/2024"}};

std::string csv_input(const std::vector<Loan>& loans) {
    std::string in = "amount,rate,term,first\n";
    for (const Loan& l : loans) in += l.amount + "," + l.rate + "," + l.term + "," + l.first + "\n";
    return in;
}

// What one run a loan writes, its rows led by the loan's number.
std::string one_run_each(const std::vector<Loan>& loans, const std::vector<std::string>& more) {
    std::string out;
    for (std::size_t i = 0; i < loans.size(); ++i) {
        // The format is given here because a single run writes text unless told otherwise, while
        // batch writes CSV by default.
        std::vector<std::string> args{"payment", "--amount", loans[i].amount, "--rate",
                                      loans[i].rate, "--term", loans[i].term, "--first",
                                      loans[i].first, "--format", "csv"};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = run(args);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which doesn't
        // compile in a function that returns a string.
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        bool header = true;
        // getline takes off only the LF, so the CR of each CSV row stays at the end of the line
        // and the "\n" added below restores the CRLF.
        while (std::getline(lines, line)) {
            // Only the first loan's header is kept, since the batch output has one header for all
            // its loans.
            if (header && i == 0) out += "loan," + line + "\n";
            if (!header) out += std::to_string(i + 1) + "," + line + "\n";
            header = false;
        }
    }
    return out;
}

TEST(Batch, EveryLoanIsAnsweredAsItsOwnRunAnswersIt) {
    // The option sets cover one row of figures for each loan, many schedule rows for each loan,
    // and a schedule with another rounding. The same options go to both sides of the comparison.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--schedule"},
          std::vector<std::string>{"--schedule", "--rounding", "cents"}}) {
        auto args = std::vector<std::string>{"batch", "payment"};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = run_with_input(args, csv_input(kLoans));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, one_run_each(kLoans, more));
    }
}

TEST(Batch, JsonLinesInAndOut) {
    const auto r = run_with_input({"batch", "payment", "--format", "json", "--number-from", "7"},
                                  "{\"amount\": 1000, \"rate\": \"5\", \"term\": 12, \"first\": null}\n"
                                  "{\"amount\": 1000, \"rate\": 5, \"term\": 2, \"schedule\": true}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"loan\": 7, \"command\": \"payment\", \"inputs\": {\"amount\": 1000.00, \"rate\": "
              "5.00, \"term\": 12.00, \"first\": \"2026-12-01\"}, \"figures\": {\"payment\": 85.61, "
              "\"interest_paid\": 27.29, \"total_paid\": 1027.29}}\n"
              "{\"loan\": 8, \"command\": \"payment\", \"inputs\": {\"amount\": 1000.00, \"rate\": "
              "5.00, \"term\": 2.00, \"first\": \"2026-12-01\"}, \"figures\": {\"payment\": 503.13, "
              "\"interest_paid\": 6.25, \"total_paid\": 1006.25}, \"schedule\": [{\"payment\": 1, "
              "\"date\": \"2026-12-01\", \"balance\": 1000.00, \"principal\": 498.96, \"interest\": "
              "4.17, \"accrued_interest\": 4.17, \"end_balance\": 501.04, \"rate\": 5.00, "
              "\"extra\": 0.00}, {\"payment\": 2, \"date\": \"2027-01-01\", \"balance\": 501.04, "
              "\"principal\": 501.04, \"interest\": 2.09, \"accrued_interest\": 6.25, "
              "\"end_balance\": 0.00, \"rate\": 5.00, \"extra\": 0.00}]}\n");
}

// A JSON number with an exponent is the number its plain decimal form
// writes, then held to the field's own rule: the same answer or refusal.
TEST(Batch, JsonNumbersWithAnExponent) {
    const struct {
        std::string json, plain;
    } cases[] = {
        {R"({"amount": 1e5, "rate": 8, "term": 360})", R"({"amount": 100000, "rate": 8, "term": 360})"},
        {R"({"amount": 1E+5, "rate": 825e-2, "term": 3.6E2})",
         R"({"amount": 100000, "rate": 8.25, "term": 360})"},
        {R"({"amount": 1.5e2, "rate": 0.5e1, "term": 12e0})", R"({"amount": 150, "rate": 5, "term": 12})"},
        {R"({"amount": 1.50000e3, "rate": 5, "term": 12})", R"({"amount": 1500, "rate": 5, "term": 12})"},
        // Refused as the plain form is.
        {R"({"amount": 1.234e2, "rate": 5, "term": 12})", R"({"amount": 123.4, "rate": 5, "term": 12})"},
        {R"({"amount": 1000, "rate": 1.2345e1, "term": 12})", R"({"amount": 1000, "rate": 12.345, "term": 12})"},
        {R"({"amount": -0e0, "rate": 5, "term": 12})", R"({"amount": -0, "rate": 5, "term": 12})"},
        {R"({"amount": 1000, "rate": 5, "term": 1e-2})", R"({"amount": 1000, "rate": 5, "term": 0.01})"},
    };
    for (const auto& c : cases) {
        const auto json = run_with_input({"batch", "payment", "--format", "json"}, c.json + "\n");
        const auto plain = run_with_input({"batch", "payment", "--format", "json"}, c.plain + "\n");
        EXPECT_EQ(json.status, plain.status) << c.json;
        EXPECT_EQ(json.out, plain.out) << c.json;
        EXPECT_EQ(json.err, plain.err) << c.json;
    }
    const auto taken = run_with_input({"batch", "payment", "--format", "json"}, cases[0].json + "\n");
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_THAT(taken.out, HasSubstr("\"amount\": 100000.00"));
    // A huge exponent is refused naming the number as given.
    const auto huge = run_with_input({"batch", "payment", "--format", "json"},
                                     R"({"amount": 1e999999999, "rate": 5, "term": 12})" "\n");
    EXPECT_EQ(huge.status, 2);
    EXPECT_THAT(huge.err, HasSubstr("'1e999999999' is not accepted"));
    // CSV keeps taking plain numbers only.
    const auto csv = run_with_input({"batch", "payment"}, "amount,rate,term\n1e5,8,360\n");
    EXPECT_EQ(csv.status, 2);
    EXPECT_THAT(csv.err, HasSubstr("'1e5' is not accepted"));
}

// Each malformed line is refused with its line number; the lines around it
// are answered, and the status says that some were refused.
TEST(Batch, MalformedLinesAreRefusedOneByOne) {
    // The empty last field leaves the first payment date to its default.
    const std::string good = "1000,5,12,\n";
    const std::string input = "amount,rate,term,first\n" + good +
                              "\"1000,5,12,\n" +         // 3
                              "1000,5,12\n" +            // 4
                              "1000,5,12,,9\n" +         // 5
                              "10\"00,5,12,\n" + good +  // 6, 7
                              std::string("1000,5\0,12,\n", 12) +  // 8
                              std::string(70000, '9') + "\n" +     // 9
                              "x,5,12,\n" +                        // 10
                              "\n" + good;                         // 11, 12
    const auto r = run_with_input({"batch", "payment"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "line 3: unbalanced quotes: a quoted field is not closed\n"
              "line 4: 3 fields where the header names 4\n"
              "line 5: 5 fields where the header names 4\n"
              "line 6: unbalanced quotes: a quote inside unquoted field 1\n"
              "line 8: a NUL byte at byte 7\n"
              "line 9: the line is longer than 65536 bytes\n"
              "line 10: --amount: 'x' is not accepted; it takes a whole number from 1 to 99999999 "
              "(the loan amount)\n");
    // Refused lines keep their numbers: the loans are the input's records.
    EXPECT_EQ(r.out,
              "loan,amount,rate,term,first,payment,interest_paid,total_paid\r\n"
              "1,1000.00,5.00,12.00,2026-12-01,85.61,27.29,1027.29\r\n"
              "6,1000.00,5.00,12.00,2026-12-01,85.61,27.29,1027.29\r\n"
              "10,1000.00,5.00,12.00,2026-12-01,85.61,27.29,1027.29\r\n");
}

// Faults in the input are reported as "line N:", faults in the arguments as "pelverin batch:". An
// input that starts with a brace is read as JSON Lines without any option saying so, and its first
// line is then already a loan. In its third line the text ends after 12 bytes, so the missing
// brace is expected at byte 13.
TEST(Batch, RefusedHeadersAndCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"batch", "payment"}, "amount,rate,years\n1,2,3\n",
         "line 1: the header: 'years' names no option of payment\n"},
        {{"batch", "payment"}, "amount,rate,amount\n", "line 1: the header: 'amount' names two columns\n"},
        {{"batch", "payment"}, "amount,\"rate\n", "line 1: the header: unbalanced quotes: a quoted field is not closed\n"},
        {{"batch", "payment"}, "{\"amount\": 1, \"bogus\": 2}\n{\"amount\": {}}\n{\"amount\": 1\n",
         "line 1: 'bogus' names no option of payment\n"
         "line 2: \"amount\" must be a number or a text, not an object or a list\n"
         "line 3: ',' or '}' expected at byte 13\n"},
        // What a line gives is echoed escaped, as the command line echoes a value.
        {{"batch", "payment"}, "amount,rate,term\n\x1b[31m,5,12\n",
         "line 2: --amount: '\\x1B[31m' is not accepted; "},
        {{"batch", "payment", "--schedule"}, "amount,rate,term,schedule\n1000,5,2,maybe\n",
         "line 2: --schedule: 'maybe' is not accepted; it takes true or false\n"},
        {{"batch"}, "", "pelverin batch: a subcommand is missing; it takes payment, balance, "},
        // A value for every loan is checked once, on the command line.
        {{"batch", "payment", "--amount", "x"}, "amount,rate,term\n1000,5,12\n",
         "pelverin batch: --amount: 'x' is not accepted; it takes a whole number from 1 to "
         "99999999 (the loan amount)\nTry 'pelverin batch --help' for more information.\n"},
        {{"batch", "nothing"}, "",
         "pelverin batch: 'nothing' is no subcommand; it takes payment, balance, "},
        {{"batch", "payment", "--years", "3"}, "",
         "pelverin batch: unknown option '--years'\n"
         "Try 'pelverin batch --help' for more information.\n"},
        {{"batch", "payment", "--format", "prn"}, "",
         "pelverin batch: --format: 'prn' is not accepted; it takes csv or json\n"
         "Try 'pelverin batch --help' for more information.\n"},
        {{"batch", "payment", "--jobs", "0"}, "",
         "pelverin batch: --jobs: '0' is not accepted; it takes a whole number from 1 to 256 "
         "(the threads that answer at once)\n"
         "Try 'pelverin batch --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const auto r = run_with_input(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.input;
        // Only the start is compared, because some expected texts stop before the end of a longer
        // list of accepted values.
        EXPECT_THAT(r.err, StartsWith(c.err)) << c.input;
    }
}

// A spreadsheet's CSV starts with a byte order mark; so may JSON Lines.
TEST(Batch, AByteOrderMarkIsNoPartOfTheFirstKey) {
    // The first literal is split after the mark because a hex escape takes in as many hex digits
    // as follow, and the "a" of "amount" is one. The brace in the second is no hex digit, so it
    // needs no split.
    for (const std::string input : {"\xEF\xBB\xBF" "amount,rate,term\r\n1000,5,12\r\n",
                                    "\xEF\xBB\xBF{\"amount\": 1000, \"rate\": 5, \"term\": 12}\n"}) {
        const auto r = run_with_input({"batch", "payment"}, input);
        EXPECT_EQ(r.status, 0) << r.err;
        // Both inputs give CSV rows: the output format doesn't follow the input's form.
        EXPECT_THAT(r.out, HasSubstr("\r\n1,1000.00,5.00,12.00,"));
    }
}

// A CSV has one header: a loan whose columns differ (a flag column that asks
// for its schedule) is refused rather than mixed in.
TEST(Batch, OneHeaderForEveryLoan) {
    const auto r = run_with_input({"batch", "payment"},
                                  "amount,rate,term,schedule\n1000,5,12,false\n1000,5,2,true\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "line 3: its columns are not those of the first loan answered: "
              "loan,loan_amount,loan_rate,loan_term,loan_first,loan_payment,loan_interest_paid,"
              "loan_total_paid,payment,date,balance,principal,interest,accrued_interest,"
              "end_balance,rate,extra\n");
    EXPECT_THAT(r.out, HasSubstr("\r\n1,1000.00,5.00,12.00,"));
}

// The columns of `csv`'s row `k` (from 1) by their keys, those of `leave_out`
// and the batch's "loan" left out.
std::string row_without(const std::string& csv, std::size_t k,
                        const std::vector<std::string>& leave_out) {
    const std::vector<std::string> lines = cli_test::lines_of(csv, "\r\n");
    if (k >= lines.size()) return "(no row " + std::to_string(k) + ")";
    const std::vector<std::string> keys = cli_test::cells_of(lines[0]);
    const std::vector<std::string> cells = cli_test::cells_of(lines[k]);
    std::string out;
    for (std::size_t c = 0; c < keys.size() && c < cells.size(); ++c)
        if (keys[c] != "loan" &&
            std::find(leave_out.begin(), leave_out.end(), keys[c]) == leave_out.end())
            out += keys[c] + "=" + cells[c] + " ";
    return out;
}

// An option's column with some cells empty: an empty cell is the option's
// default, and its loan has the columns of the loans that give one (their
// inputs, and with extras their figures, of none), before or after them; its
// other figures are those of the loan without the option.
TEST(Batch, AnEmptyCellIsTheDefaultInTheSameColumns) {
    struct Case {
        std::string command;
        std::string header, given, empty;  // the columns, a loan with the option and one without
        std::vector<std::string> single;   // the loan without it on the command line
        std::vector<std::string> shown;    // the columns it adds, and their cells when empty
        std::vector<std::string> empty_cells;
    };
    const std::vector<std::string> extras{"extra", "extra_from", "extra_every", "extra_on",
                                          "payments_made", "extra_paid", "interest_saved"};
    const Case cases[] = {
        {"payment", "amount,rate,term,first,residual", "1000,5,12,2025-01-01,100",
         "1000,5,12,2025-01-01,", {"--amount", "1000", "--rate", "5", "--term", "12", "--first", "2025-01-01"},
         {"in_advance", "residual"}, {"no", "0.00"}},
        {"payment", "amount,rate,term,first,in-advance", "1000,5,12,2025-01-01,yes",
         "1000,5,12,2025-01-01,no", {"--amount", "1000", "--rate", "5", "--term", "12", "--first", "2025-01-01"},
         {"in_advance", "residual"}, {"no", "0.00"}},
        {"rate", "amount,payment,term,residual", "1000,90,12,50", "1000,90,12,",
         {"--amount", "1000", "--payment", "90", "--term", "12"}, {"in_advance", "residual"}, {"no", "0.00"}},
        {"apr", "amount,rate,term,first,points", "1000,5,12,2025-01-01,1", "1000,5,12,2025-01-01,",
         {"apr", "--amount", "1000", "--rate", "5", "--term", "12", "--first", "2025-01-01"},
         {"points"}, {"0.00"}},
        {"payment", "amount,rate,term,first,extra", "1000,5,12,2025-01-01,20",
         "1000,5,12,2025-01-01,", {"--amount", "1000", "--rate", "5", "--term", "12", "--first", "2025-01-01"},
         extras, {"", "", "", "", "12", "0.00", "0.00"}},
        {"balance", "amount,rate,term,paid,first,extra-on", "1000,5,12,3,2025-01-01,2:50 4:20",
         "1000,5,12,3,2025-01-01,", {"--amount", "1000", "--rate", "5", "--term", "12", "--paid", "3", "--first", "2025-01-01"},
         extras, {"", "", "", "", "12", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> single = c.single;
        if (single.front() != c.command) single.insert(single.begin(), c.command);
        single.insert(single.end(), {"--format", "csv"});
        const auto alone = cli_test::run(single);
        ASSERT_EQ(alone.status, 0) << alone.err;
        const auto quoted = [](const std::string& row) {
            return row.find(' ') == std::string::npos ? row
                                                      : row.substr(0, row.rfind(',') + 1) + '"' +
                                                            row.substr(row.rfind(',') + 1) + '"';
        };
        for (const bool given_first : {true, false}) {
            const std::string input = c.header + "\n" +
                                      (given_first ? quoted(c.given) + "\n" + c.empty
                                                   : c.empty + "\n" + quoted(c.given)) + "\n";
            const auto r = run_with_input({"batch", c.command}, input);
            ASSERT_EQ(r.status, 0) << input << r.err;
            const std::size_t k = given_first ? 2 : 1;
            EXPECT_EQ(row_without(r.out, k, c.shown), row_without(alone.out, 1, {})) << input;
            for (std::size_t i = 0; i < c.shown.size(); ++i)
                EXPECT_EQ(cli_test::column_of(r.out, c.shown[i]).at(k - 1), c.empty_cells[i])
                    << input << c.shown[i];
        }
    }
}

// A record depends only on its index i, so a slice taken with from equals the same records of the
// whole. Index 0 gives "1000,3.0,12,01/01/2025". The remainders keep the values in range: terms
// run from 12 to 360, rates have at most two decimals, and months stay at 1 to 9, so the leading
// "0" is right.
std::string many_loans(int count, int from = 0) {
    std::string in = "amount,rate,term,first\n";
    for (int i = from; i < from + count; ++i)
        in += std::to_string(1000 + i * 37) + "," + std::to_string(3 + i % 9) + "." +
              std::to_string(i % 100) + "," + std::to_string(12 + i % 349) + ",0" +
              std::to_string(1 + i % 9) + "/01/2025\n";
    return in;
}

TEST(Batch, SeveralJobsKeepTheInputOrder) {
    const std::string input = many_loans(700) + "x,1,1,\n" + many_loans(50).substr(23);
    const auto one = run_with_input({"batch", "payment", "--schedule"}, input);
    const auto four = run_with_input({"batch", "payment", "--schedule", "--jobs", "4"}, input);
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(four.status, 2);
    EXPECT_EQ(four.err, one.err);
    EXPECT_EQ(four.err, "line 702: --amount: 'x' is not accepted; it takes a whole number from 1 "
                        "to 99999999 (the loan amount)\n");
    EXPECT_TRUE(four.out == one.out);
    EXPECT_NE(cli_test::table_of(one.out).find("\r\n751,1,2025-05-01,"), std::string::npos);
}

// The parts of a split input, run apart with --number-from, give together
// what the whole gives: CSV with the later parts' header dropped, JSON Lines
// as they are.
TEST(Batch, HalvesRunApartGiveTheWhole) {
    const std::string whole = many_loans(40);
    // The first part holds indexes 0 to 24, loans 1 to 25; the second starts at index 25, hence
    // --number-from 26.
    const std::string first = many_loans(25), second = many_loans(15, 25);
    for (const std::string format : {"csv", "json"}) {
        const auto all = run_with_input({"batch", "payment", "--schedule", "--format", format}, whole);
        const auto a = run_with_input({"batch", "payment", "--schedule", "--format", format}, first);
        const auto b = run_with_input(
            {"batch", "payment", "--schedule", "--format", format, "--number-from", "26"}, second);
        ASSERT_EQ(all.status, 0) << all.err;
        ASSERT_EQ(a.status, 0);
        ASSERT_EQ(b.status, 0);
        const std::string rest = format == "csv" ? b.out.substr(b.out.find("\r\n") + 2) : b.out;
        EXPECT_EQ(a.out + rest, all.out) << format;
    }
}

TEST(Batch, InputAndOutputFiles) {
    testing_support::TempDir dir;
    const auto in = dir.path() / "loans.csv";
    const auto out = dir.path() / "answers.csv";
    std::ofstream(in) << csv_input(kLoans);
    const auto r = run({"batch", "payment", "--input", in.string(), "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream written(out, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(written), {}};
    EXPECT_EQ(bytes, one_run_each(kLoans, {}));

    const auto missing = run({"batch", "payment", "--input", (dir.path() / "none.csv").string()});
    EXPECT_EQ(missing.status, 3);
    EXPECT_THAT(missing.err, HasSubstr("pelverin batch: cannot open "));
    EXPECT_THAT(missing.err, HasSubstr("none.csv: No such file or directory\n"));
    const auto unwritable =
        run({"batch", "payment", "--input", in.string(), "-o", (dir.path() / "no/x.csv").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_THAT(unwritable.err, HasSubstr("pelverin batch: cannot create"));
}

// An input that never ends a line: endless bytes, then one loan.
class EndlessLine : public std::streambuf {
  public:
    // The count covers only the filler bytes; the tail with the line end and the loan comes on
    // top.
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}

  protected:
    // Hands out the filler in blocks of at most 1 MiB, then the tail once, then end of file. Only
    // one block exists at a time, so the source itself adds little to the peak that the test
    // measures.
    int_type underflow() override {
        if (left_ == 0) {
            if (tail_.empty()) return traits_type::eof();
            buf_ = std::move(tail_);
            // A moved-from string has an unspecified value; clearing it makes sure that the next
            // call finds it empty and reports the end.
            tail_.clear();
        } else {
            const std::size_t n = std::min(left_, std::size_t{1} << 20);
            buf_.assign(n, '7');
            left_ -= n;
        }
        // The get area has to be set again after each refill, since assigning to or moving into
        // buf_ can change where its bytes are.
        setg(buf_.data(), buf_.data(), buf_.data() + buf_.size());
        return traits_type::to_int_type(buf_.front());
    }

  private:
    std::size_t left_;
    std::string buf_;
    std::string tail_ = "\n1000,5,12,\n";
};

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so a difference of
// two readings shows only growth beyond the earlier peak.
long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Batch, AHugeLineIsSkippedInBoundedMemory) {
    // 512 MiB in one line: keeping it whole would exceed the 64 MiB allowed below eight times
    // over.
    EndlessLine bytes(std::size_t{512} << 20);
    std::string header = "amount,rate,term,first\n";
    std::istringstream head(header);
    // The header, then the endless line, then a loan.
    struct Joined : std::streambuf {
        std::streambuf* parts[2];
        int at = 0;
        // Serves single characters: sgetc looks at the current part without consuming, and at its
        // end the loop moves on to the next part. The one-character get area must point to a
        // member, as it is read after the return.
        int_type underflow() override {
            while (at < 2) {
                const int_type c = parts[at]->sgetc();
                if (c != traits_type::eof()) {
                    char ch = traits_type::to_char_type(parts[at]->sbumpc());
                    one = ch;
                    setg(&one, &one, &one + 1);
                    return traits_type::to_int_type(ch);
                }
                ++at;
            }
            return traits_type::eof();
        }
        // Block reads copy straight from the parts into the caller's buffer. One read can span
        // both: when the 23 header bytes are used up, a count of 0 moves on and the rest comes
        // from the long line.
        std::streamsize xsgetn(char* s, std::streamsize n) override {
            std::streamsize got = 0;
            while (got < n && at < 2) {
                const std::streamsize g = parts[at]->sgetn(s + got, n - got);
                got += g;
                if (g == 0) ++at;
            }
            return got;
        }
        char one = 0;
    } joined;
    joined.parts[0] = head.rdbuf();
    joined.parts[1] = &bytes;
    std::istream in(&joined);
    // Read as late as possible, so that memory used by the setup and by earlier tests isn't
    // counted.
    const long before = peak_kb();
    const auto r = run({"batch", "payment"}, false, &in);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 2: the line is longer than 65536 bytes\n");
    // The skipped line still counts as loan 1, so the loan after it is number 2.
    EXPECT_THAT(r.out, HasSubstr("\r\n2,1000.00,5.00,12.00,"));
    EXPECT_LT(peak_kb() - before, 64 * 1024) << "kilobytes more at the peak";
}

}  // namespace

namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// -o replaces its file only with answers: a refused header or a batch whose
// every line is refused leaves the old file whole; no loan at all gives the
// CSV's header row (and JSON Lines nothing).
TEST(Batch, TheOutputFileIsReplacedOnlyWithAnswers) {
    testing_support::TempDir dir;
    const auto out = dir.path() / "answers.csv";
    struct Case {
        const char* what;
        std::vector<std::string> more;
        std::string input;
        int status;
        std::string written;  // "" keeps the old file
    } cases[] = {
        {"a refused header", {}, "amount,rate,trm\n100000,8,360\n", 2, ""},
        {"every line refused", {}, "amount,rate,term\nx,8,360\n100000,8,0\n", 2, ""},
        {"every JSON line refused", {"--format", "json"}, "{\"amount\": 1}\n{\"bogus\": 2}\n", 2, ""},
        {"an empty input", {}, "", 0,
         "loan,amount,rate,term,first,payment,interest_paid,total_paid\r\n"},
        {"a header alone", {"--schedule"}, "amount,rate,term\n", 0,
         "loan,loan_amount,loan_rate,loan_term,loan_first,loan_payment,loan_interest_paid,"
         "loan_total_paid,payment,date,balance,principal,interest,accrued_interest,"
         "end_balance,rate,extra\r\n"},
        {"an empty input of ids", {"--id", "ref"}, "", 0,
         "ref,amount,rate,term,first,payment,interest_paid,total_paid\r\n"},
        {"an empty JSON Lines input", {"--format", "json"}, "\n\n", 0, "\x01"},
        {"one line answered of two", {}, "amount,rate,term\nx,8,360\n1000,5,12\n", 2,
         "loan,amount,rate,term,first,payment,interest_paid,total_paid\r\n"
         "2,1000.00,5.00,12.00,2026-12-01,85.61,27.29,1027.29\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(out) << "the old answers\n";
        std::vector<std::string> args{"batch", "payment", "-o", out.string()};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const auto r = run_with_input(args, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string expected = c.written.empty()    ? "the old answers\n"
                                     : c.written == "\x01" ? ""
                                                           : c.written;
        EXPECT_EQ(read_all(out), expected);
    }
    // Standard output gets the same header from an empty input.
    const auto empty = run_with_input({"batch", "interest"}, "");
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_THAT(empty.out, StartsWith("loan,from,to,days,amount,rate,"));
}

// An input whose loans can be counted first (a file, a string here): a
// --number-from that would number a loan past the last is refused before the
// run, with nothing written; up to the last every loan is numbered; with
// --id the numbers are not shown and nothing is refused.
TEST(Batch, NoLoanIsNumberedPastTheLast) {
    const std::string csv = "amount,rate,term\n1000,5,12\n1000,5,12\n";
    const std::string json = "{\"amount\": 1000, \"rate\": 5, \"term\": 12}\n"
                             "{\"amount\": 1000, \"rate\": 5, \"term\": 12}\n";
    for (const std::string& input : {csv, json}) {
        const auto r = run_with_input({"batch", "payment", "--number-from", "999999999999999"}, input);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "pelverin batch: --number-from 999999999999999: standard input holds more "
                  "than 1 loan, and no loan is numbered after 999999999999999; give a smaller "
                  "--number-from\n");
        EXPECT_EQ(r.out, "");
        const auto up_to = run_with_input({"batch", "payment", "--number-from", "999999999999998"},
                                          input);
        EXPECT_EQ(up_to.status, 0) << up_to.err;
        EXPECT_THAT(up_to.out, HasSubstr("999999999999999"));
        EXPECT_THAT(up_to.out, Not(HasSubstr("1000000000000000")));
    }
    // Counted in a file read through and set back: ten loans from the tenth
    // number before the last are all answered, from the first; eleven are not.
    testing_support::TempDir dir;
    const auto file = dir.path() / "loans.csv";
    for (const int count : {10, 11}) {
        std::string loans = "amount,rate,term\n";
        for (int k = 1; k <= count; ++k) loans += std::to_string(1000 + k) + ",5,12\n";
        std::ofstream(file) << loans;
        const auto r = run({"batch", "payment", "--number-from", "999999999999990", "--input",
                            file.string()});
        if (count == 10) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_THAT(r.out, HasSubstr("\r\n999999999999990,1001.00,"));
            EXPECT_THAT(r.out, HasSubstr("\r\n999999999999999,1010.00,"));
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_THAT(r.err, HasSubstr(file.string() + " holds more than 10 loans"));
            EXPECT_EQ(r.out, "");
        }
    }
    const auto id = run_with_input(
        {"batch", "payment", "--number-from", "999999999999999", "--id", "amount"}, csv);
    EXPECT_EQ(id.status, 0) << id.err;
}

// A stream (a pipe: no going back to count) whose loans pass the last number:
// the run stops at that loan, named by its line, with status 2; an output
// file is left as it was, and standard output has what came before.
TEST(Batch, AStreamStopsAtTheLoanPastTheLastNumber) {
    struct Stream : std::streambuf {
        explicit Stream(std::string bytes) : bytes_(std::move(bytes)) {
            setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
        }
        std::string bytes_;
    };
    const std::string input = "amount,rate,term\n1000,5,12\n1000,5,12\n1000,5,12\n";
    Stream to_out(input);
    std::istream out_in(&to_out);
    const auto r = run({"batch", "payment", "--number-from", "999999999999999"}, false, &out_in);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 3: its number would come after 999999999999999, the last a loan "
                     "takes; the run stops here\n");
    EXPECT_EQ(cli_test::lines_of(r.out, "\r\n").size(), 2u);
    EXPECT_THAT(r.out, HasSubstr("\r\n999999999999999,1000.00,"));

    testing_support::TempDir dir;
    const auto file = dir.path() / "answers.csv";
    std::ofstream(file) << "the old answers";
    Stream to_file(input);
    std::istream file_in(&to_file);
    const auto f = run({"batch", "payment", "--number-from", "999999999999999", "-o", file.string()},
                       false, &file_in);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old answers");
}

// What a refused value holds is echoed escaped, a NUL as any control byte.
TEST(Batch, ANulInARefusedValueIsEchoedEscaped) {
    const auto r = run_with_input({"batch", "payment"},
                                  "{\"amount\": \"1\\u0000x\", \"rate\": 8, \"term\": 360}\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: --amount: '1\\x00x' is not accepted; it takes a whole number from 1 "
                     "to 99999999 (the loan amount)\n");
}

// A named input's refusals say FILE:N:, as compilers name a line.
TEST(Batch, ARefusalOfANamedInputNamesItsFile) {
    testing_support::TempDir dir;
    const auto in = dir.path() / "loans.csv";
    std::ofstream(in) << "amount,rate,term\n1000,5,12\nx,5,12\n";
    const auto r = run({"batch", "payment", "--input", in.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, in.string() + ":3: --amount: 'x' is not accepted; it takes a whole number "
                                   "from 1 to 99999999 (the loan amount)\n");
}

// A JSON line of thousands of members is checked for a key given twice, at
// its end as at its start.
TEST(Batch, AKeyGivenTwiceAmongManyIsFound) {
    std::string line = "{";
    for (int k = 0; k < 5000; ++k) line += "\"k" + std::to_string(k) + "\": 1, ";
    const auto twice = run_with_input({"batch", "payment"}, line + "\"k4999\": 2}\n");
    EXPECT_EQ(twice.err, "line 1: \"k4999\" is given twice\n");
    const auto once = run_with_input({"batch", "payment"}, line + "\"k5000\": 2}\n");
    EXPECT_EQ(once.err, "line 1: 'k0' names no option of payment\n");
}

// A loan leaves nothing of its own to the next: options it gave and the
// next one leaves out stand at their defaults again (the options are
// declared once for the batch).
TEST(Batch, ALoanLeavesNothingToTheNext) {
    const std::string input =
        "amount,rate,term,extra,start,periods\n"
        "150000,10,360,100,5,12\n"
        "150000,10,360,100,,\n"
        "1000,5,12,10,2,\n";
    const auto batch = run_with_input({"batch", "dropin", "--schedule", "--jobs", "2"}, input);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::string each;
    const std::vector<std::vector<std::string>> loans{
        {"--amount", "150000", "--rate", "10", "--term", "360", "--extra", "100", "--start", "5",
         "--periods", "12"},
        {"--amount", "150000", "--rate", "10", "--term", "360", "--extra", "100"},
        {"--amount", "1000", "--rate", "5", "--term", "12", "--extra", "10", "--start", "2"}};
    for (std::size_t i = 0; i < loans.size(); ++i) {
        auto args = loans[i];
        args.insert(args.begin(), "dropin");
        args.insert(args.end(), {"--schedule", "--format", "csv"});
        const auto one = run(args);
        ASSERT_EQ(one.status, 0) << one.err;
        const auto lines = cli_test::lines_of(one.out, "\r\n");
        if (i == 0) each += "loan," + lines[0] + "\r\n";
        for (std::size_t k = 1; k < lines.size(); ++k)
            each += std::to_string(i + 1) + "," + lines[k] + "\r\n";
    }
    EXPECT_TRUE(batch.out == each) << batch.out.substr(0, 400);
}

// --id carries any text of its column to the first column, CSV-escaped (or
// as a JSON string), so that a split and shuffled input joins back by key.
TEST(Batch, IdsLeadTheirLoans) {
    const std::string input =
        "ref,amount,rate,term\n"
        "\"A-1, \"\"east\"\"\",1000,5,12\n"
        "b\xC3\xA9,1000,5,2\n"
        ",5000,6,24\n";
    const auto csv = run_with_input({"batch", "payment", "--id", "ref"}, input);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = cli_test::lines_of(csv.out, "\r\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "ref,amount,rate,term,first,payment,interest_paid,total_paid");
    EXPECT_THAT(rows[1], StartsWith("\"A-1, \"\"east\"\"\",1000.00,5.00,12.00,"));
    EXPECT_THAT(rows[2], StartsWith("b\xC3\xA9,1000.00,5.00,2.00,"));
    EXPECT_THAT(rows[3], StartsWith(",5000.00,6.00,24.00,"));

    const auto json = run_with_input({"batch", "payment", "--id", "ref", "--format", "json"},
                                     "{\"ref\": \"q\\\"1\", \"amount\": 1000, \"rate\": 5, \"term\": 12}\n"
                                     "{\"amount\": 1000, \"rate\": 5, \"term\": 12}\n");
    EXPECT_EQ(json.status, 2);
    EXPECT_THAT(json.out, StartsWith("{\"ref\": \"q\\\"1\", \"command\": \"payment\""));
    EXPECT_EQ(json.err, "line 2: no \"ref\" for --id\n");

    const auto no_column =
        run_with_input({"batch", "payment", "--id", "key"}, "amount,rate,term\n1000,5,12\n");
    EXPECT_EQ(no_column.status, 2);
    EXPECT_EQ(no_column.err, "line 1: the header: no column 'key' for --id\n");

    // Any split of the input, in any order, gives the same rows by key.
    std::string body = many_loans(60).substr(23), ids = "id,amount,rate,term,first\n";
    const auto lines = cli_test::lines_of(body);
    std::string reversed = ids;
    for (std::size_t i = 0; i < lines.size(); ++i) ids += "L" + std::to_string(i) + "," + lines[i] + "\n";
    for (std::size_t i = lines.size(); i-- > 0;)
        reversed += "L" + std::to_string(i) + "," + lines[i] + "\n";
    const auto forward = run_with_input({"batch", "payment", "--schedule", "--id", "id"}, ids);
    const auto backward =
        run_with_input({"batch", "payment", "--schedule", "--id", "id", "--jobs", "3"}, reversed);
    ASSERT_EQ(forward.status, 0) << forward.err;
    auto sorted = [](const std::string& out) {
        auto keyed = cli_test::lines_of(out, "\r\n");
        std::stable_sort(keyed.begin() + 1, keyed.end(), [](const std::string& a, const std::string& b) {
            return a.substr(0, a.find(',')) < b.substr(0, b.find(','));
        });
        return keyed;
    };
    EXPECT_TRUE(sorted(forward.out) == sorted(backward.out));
}

}  // namespace

namespace {

// Bytes counted and dropped: an output of any size in no memory.
class Dropped : public std::streambuf {
  public:
    std::size_t bytes = 0;

  protected:
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
};

// The answers held at once are bounded in bytes, not by --jobs: 1,500 loans
// of 900 rows (a quarter of a gigabyte of CSV) on 64 threads stay within tens of
// megabytes.
TEST(Batch, MemoryStaysBoundedAtAnyNumberOfJobs) {
    std::string input = "amount,rate,term\n";
    for (int i = 0; i < 1500; ++i) input += std::to_string(10000 + i * 37) + ",5,900\n";
    std::istringstream in(input);
    Dropped dropped;
    std::ostream out(&dropped);
    std::ostringstream err;
    const long before = peak_kb();
    const int status = cli::run({"pelverin", "batch", "payment", "--schedule", "--jobs", "64"},
                                {.out = out, .err = err, .today = *values::Date::from_ymd(2026, 12, 22),
                                 .in = &in});
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_GT(dropped.bytes, std::size_t{1500} * 900 * 100);
    // The address sanitizer keeps freed memory aside (its quarantine), so
    // there the peak is not the batch's own.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kQuarantine = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool kQuarantine = true;
#else
    constexpr bool kQuarantine = false;
#endif
#else
    constexpr bool kQuarantine = false;
#endif
    if (!kQuarantine) {
        EXPECT_LT(peak_kb() - before, 64 * 1024) << "kilobytes more at the peak";
    }
}

}  // namespace
