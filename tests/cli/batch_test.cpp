// `pelverin batch`: many loans in one run, each answered as its own run
// would answer it, refusals named by line, the output in input order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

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
using ::testing::StartsWith;

struct Loan {
    std::string amount, rate, term, first;
};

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
        std::vector<std::string> args{"payment", "--amount", loans[i].amount, "--rate",
                                      loans[i].rate, "--term", loans[i].term, "--first",
                                      loans[i].first, "--format", "csv"};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        bool header = true;
        while (std::getline(lines, line)) {
            if (header && i == 0) out += "loan," + line + "\n";
            if (!header) out += std::to_string(i + 1) + "," + line + "\n";
            header = false;
        }
    }
    return out;
}

TEST(Batch, EveryLoanIsAnsweredAsItsOwnRunAnswersIt) {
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
              "4.17, \"accrued_interest\": 4.17, \"end_balance\": 501.04}, {\"payment\": 2, "
              "\"date\": \"2027-01-01\", \"balance\": 501.04, \"principal\": 501.04, \"interest\": "
              "2.09, \"accrued_interest\": 6.25, \"end_balance\": 0.00}]}\n");
}

// Each malformed line is refused with its line number; the lines around it
// are answered, and the status says that some were refused.
TEST(Batch, MalformedLinesAreRefusedOneByOne) {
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
        EXPECT_THAT(r.err, StartsWith(c.err)) << c.input;
    }
}

// A spreadsheet's CSV starts with a byte order mark; so may JSON Lines.
TEST(Batch, AByteOrderMarkIsNoPartOfTheFirstKey) {
    for (const std::string input : {"\xEF\xBB\xBF" "amount,rate,term\r\n1000,5,12\r\n",
                                    "\xEF\xBB\xBF{\"amount\": 1000, \"rate\": 5, \"term\": 12}\n"}) {
        const auto r = run_with_input({"batch", "payment"}, input);
        EXPECT_EQ(r.status, 0) << r.err;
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
              "loan,payment,date,balance,principal,interest,accrued_interest,end_balance\n");
    EXPECT_THAT(r.out, HasSubstr("\r\n1,1000.00,5.00,12.00,"));
}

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
    EXPECT_NE(one.out.find("\r\n751,1,2025-05-01,"), std::string::npos);
}

// The parts of a split input, run apart with --number-from, give together
// what the whole gives: CSV with the later parts' header dropped, JSON Lines
// as they are.
TEST(Batch, HalvesRunApartGiveTheWhole) {
    const std::string whole = many_loans(40);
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
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}

  protected:
    int_type underflow() override {
        if (left_ == 0) {
            if (tail_.empty()) return traits_type::eof();
            buf_ = std::move(tail_);
            tail_.clear();
        } else {
            const std::size_t n = std::min(left_, std::size_t{1} << 20);
            buf_.assign(n, '7');
            left_ -= n;
        }
        setg(buf_.data(), buf_.data(), buf_.data() + buf_.size());
        return traits_type::to_int_type(buf_.front());
    }

  private:
    std::size_t left_;
    std::string buf_;
    std::string tail_ = "\n1000,5,12,\n";
};

long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Batch, AHugeLineIsSkippedInBoundedMemory) {
    EndlessLine bytes(std::size_t{512} << 20);
    std::string header = "amount,rate,term,first\n";
    std::istringstream head(header);
    // The header, then the endless line, then a loan.
    struct Joined : std::streambuf {
        std::streambuf* parts[2];
        int at = 0;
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
    const long before = peak_kb();
    const auto r = run({"batch", "payment"}, false, &in);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 2: the line is longer than 65536 bytes\n");
    EXPECT_THAT(r.out, HasSubstr("\r\n2,1000.00,5.00,12.00,"));
    EXPECT_LT(peak_kb() - before, 64 * 1024) << "kilobytes more at the peak";
}

}  // namespace
