// The subcommands as a script sees them: standard output, standard error,
// the exit status and the -o file.
#include "cli/cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using cli_test::with_loan;
using ::testing::HasSubstr;

// No --first is given, so the first date expected is the first of the month of the date the helper
// runs under, 12/01/2026. The same loan is then written as text, CSV and JSON, and the three must
// agree to the cent. The total comes from the unrounded payment: 733.7646 times 360 is 264,155.25,
// where 360 payments of the rounded 733.76 would give 264,153.60. Less the 100,000 lent, that
// leaves 164,155.25 of interest.
TEST(Payment, FiguresInEveryFormatAreTheScreensFigures) {
    const auto text = run(with_loan("payment", {}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out,
              "Loan amount         $ 100,000.00\n"
              "Interest rate       8.00 %\n"
              "Term of loan        360.00 periods\n"
              "First payment date  12/01/2026\n"
              "\n"
              "Periodic payment    $ 733.76\n"
              "Interest paid       $ 164,155.25\n"
              "Total amount paid   $ 264,155.25\n");

    // The machine formats drop the dollar sign, the thousands commas and the percent sign, and
    // write the date as YYYY-MM-DD. A comma inside an amount would split the CSV field in two. CSV
    // lines end in CRLF, which is why the tests split them on "\r\n".
    const auto csv = run(with_loan("payment", {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "amount,rate,term,first,payment,interest_paid,total_paid\r\n"
              "100000.00,8.00,360.00,2026-12-01,733.76,164155.25,264155.25\r\n");

    // Numbers stay unquoted but keep their two decimals, and the date is a quoted string. The
    // comparison is of the whole text, so a change of spacing, key order or final newline fails
    // here too.
    const auto json = run(with_loan("payment", {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\n"
              "  \"command\": \"payment\",\n"
              "  \"inputs\": {\"amount\": 100000.00, \"rate\": 8.00, \"term\": 360.00, "
              "\"first\": \"2026-12-01\"},\n"
              "  \"figures\": {\"payment\": 733.76, \"interest_paid\": 164155.25, "
              "\"total_paid\": 264155.25}\n"
              "}\n");
}

TEST(Payment, ScheduleRowsAsCsvJsonAndText) {
    const auto csv =
        run(with_loan("payment", {"--first", "02/01/2024", "--schedule", "--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Each row starts with the loan's inputs and figures, the columns of the
    // CSV without a schedule under "loan_" keys.
    const auto rows = lines_of(csv.out, "\r\n");
    // The header and 360 payments. This must be an ASSERT, since the checks below index up to
    // rows[360].
    ASSERT_EQ(rows.size(), 361u);
    EXPECT_EQ(rows[0],
              "loan_amount,loan_rate,loan_term,loan_first,loan_payment,loan_interest_paid,"
              "loan_total_paid,payment,date,balance,principal,interest,accrued_interest,"
              "end_balance,rate,extra");
    // The loan's part is the same on the first, second and last rows checked, so it is kept once
    // as a prefix, final comma included.
    const std::string loan = "100000.00,8.00,360.00,2024-02-01,733.76,164155.25,264155.25,";
    // One month's interest is 100,000 times 0.08 / 12, or 666.67. The principal is 67.10 and not
    // 67.09, because it is taken from the unrounded figures: 733.7646 less 666.6667 is 67.0979.
    EXPECT_EQ(rows[1], loan + "1,2024-02-01,100000.00,67.10,666.67,666.67,99932.90,8.00,0.00");
    // The 25 characters after the prefix are "2,2024-03-01,99932.90,67.", so the check covers the
    // number, the date and the opening balance, and stops before the cents of the principal. The
    // opening balance is the end balance of row 1.
    EXPECT_EQ(rows[2].substr(0, loan.size() + 25), loan + "2,2024-03-01,99932.90,67.");
    // Payment 360 falls 359 months after February 2024, which is January 2054.
    EXPECT_THAT(rows[360], ::testing::StartsWith(loan + "360,2054-01-01,"));
    // The last three fields are end balance, rate and extra: the loan must be paid off to 0.00 by
    // its final row.
    EXPECT_THAT(rows[360], ::testing::EndsWith(",0.00,8.00,0.00"));

    const auto json =
        run(with_loan("payment", {"--first", "02/01/2024", "--schedule", "--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out,
                HasSubstr("  \"schedule\": [\n    {\"payment\": 1, \"date\": \"2024-02-01\", "
                          "\"balance\": 100000.00, \"principal\": 67.10, \"interest\": 666.67, "
                          "\"accrued_interest\": 666.67, \"end_balance\": 99932.90, \"rate\": 8.00, "
                          "\"extra\": 0.00},\n"));
    // The last row has no comma after its brace, and the schedule's array closes before the outer
    // object does. The rows before it, as the first one above shows, end in a comma.
    EXPECT_THAT(json.out, ::testing::EndsWith("}\n  ]\n}\n"));

    // The two options come in the other order here than in the runs above; the order has no effect
    // on the schedule.
    const auto text = run(with_loan("payment", {"--schedule", "--first", "02/01/2024"}));
    const auto lines = lines_of(text.out);
    // The 8 lines are those of the figures without a schedule: four inputs, a blank line and three
    // results. Two more lead into the table, the second being the column heads at index 9, so
    // payment 1 is at index 10.
    ASSERT_EQ(lines.size(), 8u + 2u + 360u);
    EXPECT_EQ(lines[9],
              "Pmt. #        Date     Balance  Principal  Interest  Accrued Int.  "
              "End Balance");
    EXPECT_EQ(lines[10],
              "     1  02/01/2024  100,000.00      67.10    666.67        666.67    "
              "99,932.90");
}

TEST(Payment, FractionalTermAndTheDefaultFirstDate) {
    // The third argument of with_loan takes the place of its usual loan of 100,000 at 8 % over 360
    // periods.
    const auto r = run(with_loan("payment", {"--format", "csv", "--schedule"},
                            {"--amount", "1000", "--rate", "12", "--term", "12.5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // table_of leaves the schedule's own columns, so a row starts with its payment number and not
    // with the loan's inputs.
    const auto rows = lines_of(cli_test::table_of(r.out), "\r\n");
    ASSERT_EQ(rows.size(), 13u);  // the whole part of the term
    EXPECT_THAT(rows[1], ::testing::StartsWith("1,2026-12-01,1000.00,"));
    const auto figures = run(with_loan("payment", {"--format", "csv"},
                                  {"--amount", "1000", "--rate", "12", "--term", "12.5"}));
    // The figures use the full 12.5 periods though the schedule has 12 rows: the unrounded payment
    // of about 85.503 times 12.5 is 1,068.79, and the interest is that less 1,000.
    EXPECT_THAT(figures.out, HasSubstr("1000.00,12.00,12.50,2026-12-01,85.50,68.79,1068.79\r\n"));
    // The ISO form that CSV and JSON write is taken back.
    EXPECT_EQ(
        run(with_loan("payment", {"--first", "2024-02-01", "--schedule", "--format", "csv"})).out,
        run(with_loan("payment", {"--first", "02/01/2024", "--schedule", "--format", "csv"})).out);
    // An empty date is the form's blanked date: the first of the month.
    const auto blank = run(with_loan("payment", {"--first", "", "--format", "csv"}));
    EXPECT_THAT(blank.out, HasSubstr(",2026-12-01,"));
}

TEST(Balance, FiguresAfterPaymentsMade) {
    struct Case {
        const char* paid;
        const char* figures;
    };
    // Both ends of the range are here besides an ordinary count: with 0 payments made the balance
    // is still the full 100,000.00, and with all 360 made it is 0.00. The closing comma is an
    // empty last field. The JSON run further down, which asks for a schedule, has a first date
    // after the balance.
    const Case cases[] = {
        {"12", "100000.00,8.00,360.00,12,733.76,99164.64,"},
        {"0", "100000.00,8.00,360.00,0,733.76,100000.00,"},
        {"360", "100000.00,8.00,360.00,360,733.76,0.00,"},
    };
    for (const auto& c : cases) {
        const auto r = run(with_loan("balance", {"--paid", c.paid, "--format", "csv"}));
        ASSERT_EQ(r.status, 0) << r.err;
        // The figures are on the second line, after the header. With at() an output that has no
        // such line throws and fails the test, where [] would read past the end.
        EXPECT_EQ(lines_of(r.out, "\r\n").at(1), c.figures) << c.paid;
    }
    // More payments than the term leave a negative balance, as on the screen.
    const auto over = run(with_loan("balance", {"--paid", "400"}));
    // 400 payments against a term of 360. The match ends at the minus sign, so the sign and its
    // place after the dollar sign are fixed but the amount is not.
    EXPECT_THAT(over.out, HasSubstr("Principal balance remaining  $ -"));

    const auto text = run(with_loan("balance", {"--paid", "12"}));
    EXPECT_THAT(text.out, HasSubstr("Principal balance remaining  $ 99,164.64\n"));
    // The schedule starts on the first day of this month.
    const auto json = run(with_loan("balance", {"--paid", "12", "--schedule", "--format", "json"}));
    EXPECT_THAT(json.out, HasSubstr("\"balance\": 99164.64, \"first\": \"2026-12-01\"}"));
    EXPECT_THAT(json.out, HasSubstr("{\"payment\": 1, \"date\": \"2026-12-01\", "));
}

// Every subcommand whose output has dates takes --first, so that its output
// is the same whatever today is; without it the dates start this month.
TEST(Dates, FirstMakesTheOutputTheSameEveryMonth) {
    // Calls cli::run directly because the test has to choose what today is. The arguments are
    // taken by value, so putting the program's name in front leaves the caller's list as it was
    // and the same list can be run again under another date. The day is the 9th, not the first of
    // a month.
    const auto at = [](std::vector<std::string> args, int year, unsigned month) {
        std::ostringstream out, err;
        args.insert(args.begin(), "pelverin");
        const int status = cli::run(
            args, {.out = out, .err = err, .today = *values::Date::from_ymd(year, month, 9)});
        EXPECT_EQ(status, 0) << err.str();
        return out.str();
    };
    // Each line asks for a schedule, as that is where dates fill the output. payback is written
    // out in full because it takes a payment where with_loan would give it a term.
    const std::vector<std::string> lines[] = {
        with_loan("payment", {"--schedule"}),
        with_loan("balance", {"--paid", "3", "--schedule"}),
        {"payback", "--amount", "1000", "--rate", "8", "--payment", "100", "--schedule"},
        with_loan("dropin", {"--extra", "100", "--schedule"}),
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.front());
        for (const char* format : {"csv", "json", "prn"}) {
            // A fresh copy for each format, since options are appended below and a second --format
            // on the same line would be refused.
            std::vector<std::string> args = line;
            args.insert(args.end(), {"--format", format});
            // The control for the checks that follow: without --first the year of today does show
            // up in the output. If it did not, finding no 2027 later on would prove nothing.
            EXPECT_THAT(at(args, 2027, 5), HasSubstr("2027")) << format;
            args.insert(args.end(), {"--first", "03/01/1990"});
            const std::string may = at(args, 2027, 5);
            // Two different todays, May 2027 and November 2031, must give the same bytes once
            // --first is set.
            EXPECT_EQ(may, at(args, 2031, 11)) << format;
            // The report keeps the MM/DD/YYYY form of the screens, while CSV and JSON write the
            // ISO form.
            EXPECT_THAT(may, HasSubstr(std::string(format) == "prn" ? "03/01/1990" : "1990-03-01"));
            // The year 1990 is early enough for this to hold: 360 payments from March 1990 end in
            // February 2020, so no row of the schedule reaches 2027 by itself. A later --first or
            // a longer term could break the check without any fault in the program.
            EXPECT_EQ(may.find("2027"), std::string::npos) << format;
        }
    }
}

// A missing or refused value names the option and what it takes, on standard
// error, with status 2 and nothing on standard output.
TEST(Usage, RefusedCommandLinesSayWhatIsWrong) {
    // args starts with the subcommand, which the closing hint is built from. message is a part of
    // standard error, so an entry may give the full line or just the piece that matters to it.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Limits are tried right at the edge: a term of 901 and a compare rate of 99.6 are themselves
    // refused, since those ranges stop below them. 100000 at 99.6 is a matter of compare alone, as
    // payment takes rates up to 1000. A date that is not in the calendar, 02/30/2027, and one past
    // the limit, 01/01/3000, get the same wording, in either way of writing a date.
    const Case cases[] = {
        {{"payment", "--rate", "8", "--term", "360"},
         "pelverin payment: --amount is missing; it takes a whole number from 1 to 99999999 "
         "(the loan amount)\n"},
        {with_loan("payment", {}, {"--amount", "0", "--rate", "8", "--term", "360"}),
         "pelverin payment: --amount: '0' is not accepted; it takes a whole number from 1 to "
         "99999999 (the loan amount)\n"},
        {with_loan("payment", {}, {"--amount", "100000", "--rate", "1000.5", "--term", "360"}),
         "pelverin payment: --rate: '1000.5' is not accepted; it takes a number from 0 to 1000, "
         "with at most 6 decimals (the annual interest rate in percent)\n"},
        {with_loan("dropin", {"--extra", "5"}, {"--amount", "100000", "--rate", "1000.5", "--term", "360"}),
         "pelverin dropin: --rate: '1000.5' is not accepted; it takes a number from 0 to 1000, "
         "with at most 6 decimals (the annual interest rate in percent)\n"},
        {with_loan("compare", {}, {"--amount", "100000", "--rate", "99.6", "--term", "360"}),
         "pelverin compare: --rate: '99.6' is not accepted; it takes a number above 0 and below "
         "99.6, with at most 2 decimals (the base annual interest rate in percent)\n"},
        {with_loan("payment", {}, {"--amount", "100000", "--rate", "8", "--term", "901"}),
         "--term: '901' is not accepted; it takes a number above 0 and below 901"},
        {with_loan("payment", {"--first", "02/30/2027"}),
         "pelverin payment: --first: '02/30/2027' is not accepted; it takes a date as MM/DD/YYYY "
         "or YYYY-MM-DD up to 12/31/2999 (the first payment date)\n"},
        {with_loan("payment", {"--first", "01/01/3000"}),
         "--first: '01/01/3000' is not accepted; it takes a date as MM/DD/YYYY or YYYY-MM-DD up "
         "to 12/31/2999"},
        {with_loan("payment", {"--first", "2027-02-30"}), "--first: '2027-02-30' is not accepted"},
        {with_loan("payment", {"--format", "xls"}),
         "--format: 'xls' is not accepted; it takes text, csv, json, prn, wk1, xlsx or svg\n"},
        {with_loan("payment", {"--bogus"}), "--bogus"},
        {with_loan("payment", {"extra"}), "extra"},
        {{"payment", "--amount"}, "pelverin payment: --amount needs a value\n"},
        {with_loan("payment", {"-o", ""}), "-o: an empty file name is not accepted"},
        {with_loan("balance", {"--paid", "-1"}),
         "--paid: '-1' is not accepted; it takes a whole "
         "number from 0 to 9999 (the number of payments made)"},
        {with_loan("balance", {}), "--paid is missing"},
        {with_loan("balance", {"--paid", "1", "--first", "13/45/2027"}),
         "--first: '13/45/2027' is not accepted"},
        {with_loan("payment", {"--format", "wk1"}), "--format wk1: a worksheet is binary"},
        {with_loan("payment", {"--schedule=maybe"}),
         "pelverin payment: --schedule: 'maybe' is not accepted; it is given alone (or as =true "
         "or =false)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Standard output counts as a terminal for the whole table. The wk1 entry needs it,
        // because a worksheet is refused there and accepted on a pipe.
        const auto r = run(c.args, /*terminal=*/true);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, HasSubstr(c.message));
        // The hint comes last and names the subcommand of the line, so it points to that
        // subcommand's help and not to the program's.
        EXPECT_THAT(r.err, ::testing::EndsWith("Try 'pelverin " + c.args[0] +
                                               " --help' for more information.\n"));
    }
}

// An option that takes one value given twice is refused, whichever of its
// names or forms the line uses, before anything is written.
TEST(Usage, ARepeatedOptionIsRefused) {
    // One entry names a file to write. It lies in a folder of the test's own, so its absence can
    // be checked at the end.
    testing_support::TempDir dir;
    const std::string file = (dir / "out.csv").string();
    // with_loan already supplies --rate, so adding one more makes the pair. The other entries mix
    // a separate value with the "=" form, the short name with the long one, and a --jobs before
    // batch's subcommand with one after it. A flag counts as well, although saying it twice would
    // not contradict itself. For -o and --output the message uses the long name.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {with_loan("payment", {"--rate", "10"}), "pelverin payment: --rate is given more than once"},
        {with_loan("payment", {"--format", "json", "--format=csv"}), "--format is given more"},
        {with_loan("payment", {"--schedule", "--schedule"}), "--schedule is given more than once"},
        {with_loan("payment", {"-o", file, "--output", file}), "--output is given more than once"},
        {{"batch", "--jobs", "2", "payment", "--jobs", "3"}, "pelverin batch: --jobs is given"},
        {{"batch", "payment", "--schedule", "--schedule"}, "--schedule is given more than once"},
        {{"--no-mouse", "--no-mouse"}, "pelverin: --no-mouse is given more than once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The input is a valid batch of one loan, so the batch entries would have had a result to
        // write. An empty standard output therefore shows that the refusal came first.
        const auto r = cli_test::run_with_input(c.args, "amount,rate,term\n1000,8,12\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    // The entry with -o and --output must not have created the file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// What follows "--" is no option; a help anywhere before it answers the
// line whatever else it holds; a word close to a name is told that name.
TEST(Usage, DashesHelpAndTheNameMeant) {
    // Both texts are matched as parts, and an empty string is a part of anything, so "" here means
    // not checked. In the longest batch entry "payment" is the value of --input, which makes
    // balance the subcommand whose help is shown. A misspelt subcommand with --help gets the
    // program's own help. The --frobnicate entries end in a newline straight after the name, so a
    // suggestion added there would fail them.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // a part of standard output
        const char* err;  // a part of standard error
    } cases[] = {
        {{"payment", "--", "--amount", "1"}, 2, "",
         "pelverin payment: unexpected argument '--amount' after --, which ends the options\n"},
        {{"--", "payment"}, 2, "", "pelverin: unexpected argument 'payment' after --"},
        {{"payment", "--help", "--amount", "x"}, 0, "Usage: pelverin payment [OPTIONS]", ""},
        {{"payment", "--amount", "x", "-h"}, 0, "Usage: pelverin payment [OPTIONS]", ""},
        {{"batch", "--input", "payment", "balance", "--jobs", "0", "--help"}, 0,
         "Usage: pelverin batch balance [OPTIONS]", ""},
        {{"batch", "--frob", "--help"}, 0, "Usage: pelverin batch [OPTIONS] SUBCOMMAND", ""},
        {{"paymnet", "--help"}, 0, "Usage: pelverin [--no-mouse]", ""},
        {{"paymnet"}, 2, "", "pelverin: unknown subcommand 'paymnet'; did you mean 'payment'?\n"},
        {{"--verison"}, 2, "", "unknown option '--verison'; did you mean '--version'?\n"},
        {with_loan("payment", {"--shedule"}), 2, "", "did you mean '--schedule'?\n"},
        {with_loan("payment", {"--sched"}), 2, "", "did you mean '--schedule'?\n"},
        {with_loan("payment", {"schedule"}), 2, "",
         "unexpected argument 'schedule'; did you mean '--schedule'?\n"},
        {with_loan("payment", {"--amout=5"}), 2, "", "unknown option '--amout=5'; did you mean '--amount'?"},
        {{"batch", "balnce"}, 2, "", "'balnce' is no subcommand; did you mean 'balance'?\n"},
        {{"batch", "payment", "--frobnicate"}, 2, "", "unknown option '--frobnicate'\n"},
        {with_loan("payment", {"--frobnicate"}), 2, "", "unknown option '--frobnicate'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_THAT(r.out, HasSubstr(c.out));
        EXPECT_THAT(r.err, HasSubstr(c.err));
        // The empty err of a help entry matches anything above, so that nothing went to standard
        // error is checked separately.
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// A batch's column is an option's name too.
TEST(Usage, ABatchColumnCloseToAnOptionIsToldIt) {
    const auto r = cli_test::run_with_input({"batch", "payment"}, "amount,rate,trm\n1000,8,12\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: the header: 'trm' names no option of payment; did you mean 'term'?\n");
}

// A clash with an option left at its default names the option given and the
// default.
TEST(Usage, ADefaultThatClashesIsNamedAsSuch) {
    // The drop-in would start at payment 4 of a loan with 3. --periods is not on the line, so the
    // message is put under --start, the option the user can see.
    const auto start = run({"dropin", "--amount", "1000", "--rate", "8", "--term", "3", "--extra",
                            "100", "--start", "4"});
    EXPECT_EQ(start.status, 2);
    EXPECT_THAT(start.err,
                HasSubstr("pelverin dropin: --start: Number of Payments exceeds Term of Loan\n"));
    // interest's --from is today unless given (12/22/2026 here).
    const struct {
        std::vector<std::string> args;
        const char* message;
    } interest[] = {
        {{"--to", "12/01/2026"},
         "--to: 12/01/2026 is before the starting date 12/22/2026 (today, the default of --from)\n"},
        {{"--to", "12/01/2026", "--from", "12/05/2026"},
         "--to: 12/01/2026 is before the starting date 12/05/2026\n"},
        {{"--to", "12/22/2026"},
         "--to: the span from today (the default of --from) to --to is zero days; give a later "
         "date or --days N\n"},
    };
    for (const auto& c : interest) {
        std::vector<std::string> args{"interest", "--amount", "100", "--rate", "5"};
        // The options shared by the entries come first and the entry's dates after them, so an
        // entry states just what it tests.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr("pelverin interest: " + std::string(c.message)));
    }
}

// A loan of less than one period makes no payment: its "periodic payment"
// would be more than the loan (100,336.30 beside a total of 1,003.36 for
// 1,000 at 8 % over 0.01 periods). Refused wherever a loan's payment is shown, a
// batch's line too; from one period on a fraction is taken.
TEST(Usage, ATermBelowOnePeriodIsRefused) {
    // The first word of each list is the subcommand and the rest are options it needs besides the
    // loan. The --per-year 52 entry shows that the limit counts periods, not months.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"payment"}, {"balance", "--paid", "0"}, {"apr"},
          {"dropin", "--extra", "100"}, {"payment", "--per-year", "52"}}) {
        // The smallest term in hundredths and the largest one still below a whole period.
        for (const char* term : {"0.01", "0.99"}) {
            std::vector<std::string> args{more[0], "--amount", "1000", "--rate", "8", "--term", term};
            // Skips the subcommand, which is already at the front of args.
            args.insert(args.end(), more.begin() + 1, more.end());
            const auto r = run(args);
            EXPECT_EQ(r.status, 2) << more[0] << " " << term;
            // The match stops at "below", so the lower limit of 1 is checked and the upper one is
            // not.
            EXPECT_THAT(r.err, HasSubstr("pelverin " + more[0] + ": --term: '" + term +
                                         "' is not accepted; it takes a number from 1 below"));
            EXPECT_EQ(r.out, "");
        }
        // The same line with 1.5 must succeed, which shows that the refusals above are due to the
        // term and not to some other option.
        std::vector<std::string> args{more[0], "--amount", "1000", "--rate", "8", "--term", "1.5"};
        args.insert(args.end(), more.begin() + 1, more.end());
        EXPECT_EQ(run(args).status, 0) << more[0];
    }
    // One period: one payment of the amount and its interest, which is the total.
    const auto one = run({"payment", "--amount", "1000", "--rate", "8", "--term", "1"});
    EXPECT_THAT(one.out, HasSubstr("Periodic payment    $ 1,006.67\n"));
    EXPECT_THAT(one.out, HasSubstr("Total amount paid   $ 1,006.67\n"));
    const auto batch = cli_test::run_with_input({"batch", "payment"},
                                                "amount,rate,term\n1000,8,0.01\n1000,8,1\n");
    EXPECT_EQ(batch.status, 2);
    EXPECT_THAT(batch.err, HasSubstr("line 2: --term: '0.01' is not accepted"));
    EXPECT_EQ(cli_test::lines_of(batch.out, "\r\n").size(), 2u);
}

TEST(Help, EachSubcommandListsItsOptions) {
    // Options are listed with their value letters, so renaming a placeholder in the help has to be
    // followed here.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"payment", {"--amount A", "--rate R", "--term N", "--first DATE", "--schedule"}},
        {"balance", {"--amount A", "--rate R", "--term N", "--paid K", "--schedule"}},
        {"payback", {"--amount A", "--rate R", "--payment P", "--terms", "--schedule"}},
        {"compare", {"--amount A", "--amount-range D", "--rate R", "--rate-range E", "--term N"}},
        {"dropin",
         {"--amount A", "--rate R", "--term N", "--first DATE", "--extra X", "--start S",
          "--periods M", "--schedule"}},
        {"interest",
         {"--from DATE", "--to DATE", "--days N", "--amount A", "--rate R",
          "--year-days Y", "--compound C"}},
    };
    for (const auto& [command, options] : cases) {
        const auto r = run({command, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_THAT(r.out, HasSubstr("Usage: pelverin " + std::string(command) + " [OPTIONS]"));
        for (const char* option : options) EXPECT_THAT(r.out, HasSubstr(option)) << command;
        for (const char* common : {"--format F", "-o,--output FILE", "Exit status:"})
            EXPECT_THAT(r.out, HasSubstr(common)) << command;
        // Help must fit a terminal of 80 columns. size() counts bytes, so a character outside
        // ASCII would count as more than one.
        for (const auto& line : lines_of(r.out)) EXPECT_LE(line.size(), 80u) << line;
    }
    // Each lists the formats it writes and --chart where it charts.
    const struct {
        const char* command;
        const char* formats;
        bool chart;
    } offers[] = {
        {"payment", "text, csv, json, prn, wk1, xlsx or svg", true},
        {"dropin", "text, csv, json, prn, wk1, xlsx or svg", true},
        {"compare", "text, csv, json, prn, wk1, xlsx or svg", false},
        {"interest", "text, csv or json", false},
        {"apr", "text, csv or json", false},
    };
    for (const auto& o : offers) {
        const auto r = run({o.command, "--help"});
        // The run of spaces is part of the match, so the column where descriptions start is fixed
        // as well.
        EXPECT_THAT(r.out, HasSubstr("--format F            " + std::string(o.formats) +
                                     " (default: text)\n"))
            << o.command;
        EXPECT_EQ(r.out.find("--chart") != std::string::npos, o.chart) << o.command;
        // The help explains prn where a table can be written. That is the charting subcommands and
        // compare, which the letter 'c' picks out of this table; another entry starting with 'c'
        // would be held to the same.
        EXPECT_EQ(r.out.find("\n  prn ") != std::string::npos, o.chart || o.command[0] == 'c')
            << o.command;
    }
    // Every subcommand with a payment or a term takes --per-year: neither is
    // called monthly, nor is the payment in the program's list.
    for (const char* command : {"payment", "compare", "payback", "rate", "amount", "apr"}) {
        const auto r = run({command, "--help"});
        for (const auto& line : lines_of(r.out)) {
            // Looks at the lines that describe these two options and no others, so "monthly" may
            // still stand elsewhere in the help. A subcommand without one of the options simply
            // has no such line.
            if (line.starts_with("  --payment P ") || line.starts_with("  --term N ")) {
                EXPECT_EQ(line.find("monthly"), std::string::npos) << command << ": " << line;
            }
        }
    }
    const std::string listed = run({"--help"}).out;
    EXPECT_THAT(listed, HasSubstr("\n  amount    the loan that a periodic payment affords\n"));
    EXPECT_EQ(listed.find("monthly payment"), std::string::npos);
    // An option or format that exists elsewhere is answered with the reason it does not apply
    // here: svg is known but rate has no table. An unknown format, pdf, gets the list of accepted
    // ones instead.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"apr", "--amount", "1000", "--rate", "8", "--term", "12", "--fees", "9", "--chart"},
         "pelverin apr: --chart: apr has no amortization schedule to chart\n"},
        {{"compare", "--amount", "1000", "--rate", "8", "--term", "12", "--chart"},
         "pelverin compare: --chart: compare has no amortization schedule to chart\n"},
        {{"rate", "--amount", "1000", "--payment", "90", "--term", "12", "--format", "svg"},
         "pelverin rate: --format: rate has no table for a report or worksheet; give --format "
         "text, csv or json\n"},
        {{"rate", "--amount", "1000", "--payment", "90", "--term", "12", "--format", "pdf"},
         "pelverin rate: --format: 'pdf' is not accepted; it takes text, csv or json\n"},
    };
    for (const auto& c : refused) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    // An option is not a subcommand, even one the program itself answers. The list is matched with
    // its indent and padding, as the help prints it.
    EXPECT_TRUE(cli::is_subcommand("payment"));
    EXPECT_FALSE(cli::is_subcommand("--help"));
    EXPECT_THAT(cli::subcommand_list(), HasSubstr("  balance   "));
}

// The program's own options go through the same parser as the subcommands:
// without a subcommand the line asks for the screens, or is answered.
TEST(Program, TheLineWithoutASubcommandAsksForTheScreensOrIsAnswered) {
    // out and err are the complete texts, unlike in the tables above, so their empty defaults
    // demand that nothing is written. A line that leads to the screens must leave both streams
    // untouched.
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;  // none: the screens
        bool no_mouse = false;
        const char* out = "";
        const char* err = "";
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--no-mouse"}, std::nullopt, true},
        {{"--version"}, 0, false, "Pelverin Rel. 2.1\n"},
        {{"--no-mouse", "--frobnicate"}, 2, false, "",
         "pelverin: unknown option '--frobnicate'\nTry 'pelverin --help' for more information.\n"},
        {{"paymnt"}, 2, false, "",
         "pelverin: unknown subcommand 'paymnt'; did you mean 'payment'?\nTry 'pelverin --help' "
         "for more information.\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        // The entry is const, so the program's name is put in front of a copy.
        std::vector<std::string> argv = c.args;
        argv.insert(argv.begin(), "pelverin");
        const cli::Outcome o = cli::command_line(argv, {.out = out, .err = err});
        // The entry without arguments has nothing at argv[1], hence the check of the size.
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        EXPECT_EQ(o.status, c.status);
        // Whether the mouse is off matters when the screens will run. With a status the program is
        // done, and no_mouse is left unchecked.
        if (!o.status) {
            EXPECT_EQ(o.no_mouse, c.no_mouse);
        }
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    // The program's --help lists every subcommand and every format.
    std::ostringstream out, err;
    ASSERT_EQ(cli::command_line({"pelverin", "--help"}, {.out = out, .err = err}).status, 0);
    EXPECT_THAT(out.str(), HasSubstr("\n  interest  the interest due on an amount"));
    EXPECT_THAT(out.str(), HasSubstr(" as text, csv, json, prn, wk1, xlsx or svg, for scripts:\n"));
    for (const auto& line : lines_of(out.str())) EXPECT_LE(line.size(), 80u) << line;
    // A subcommand's word after another is no second subcommand.
    EXPECT_THAT(run(with_loan("payment", {"balance"})).err,
                HasSubstr("pelverin payment: unexpected argument 'balance'\n"));
}

// prn and wk1 are formats of the table: they carry the schedule unasked.
TEST(Formats, ReportAndWorksheetCarryTheSchedule) {
    const auto prn = run(with_loan("payment", {"--format", "prn"}));
    ASSERT_EQ(prn.status, 0) << prn.err;
    // Neither run here passes --schedule. The report must still hold the column heads and the last
    // payment, 359 months after December 2026. That row ends with the running interest, 164155.25,
    // the same as the figure for the whole loan, a balance of 0.00 and the form feed that closes
    // the page.
    EXPECT_NE(prn.out.find("\r\n Pmt. #      Date "), std::string::npos);
    EXPECT_NE(prn.out.find("\r\n  360     11/01/2056       728.91     728.91         4.86    "
                           "164155.25         0.00\f\r"),
              std::string::npos);

    // A worksheet goes to a pipe or a file, never to a terminal.
    const auto wk1 = run(with_loan("balance", {"--paid", "3", "--format", "wk1"}));
    ASSERT_EQ(wk1.status, 0) << wk1.err;
    // The length is passed because the bytes contain zeros; built from the literal alone, the
    // string would stop at the first one and be empty. The first six and last four bytes show that
    // the output has both its start and its end.
    EXPECT_EQ(wk1.out.substr(0, 6), std::string("\x00\x00\x02\x00\x06\x04", 6));
    EXPECT_EQ(wk1.out.substr(wk1.out.size() - 4), std::string("\x01\x00\x00\x00", 4));
}

TEST(Output, TheFileOfDashOIsWrittenWholeAndNothingGoesToStandardOutput) {
    testing_support::TempDir dir;
    const std::string file = (dir / "sched.wk1").string();
    // A terminal does not matter here: with -o the worksheet goes to the file, so it is not
    // refused.
    const auto r = run(with_loan("payment", {"--format", "wk1", "-o", file}), /*terminal=*/true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The second run writes to standard output as a pipe, and the file must hold the very same
    // bytes.
    EXPECT_EQ(testing_support::read_file(file), run(with_loan("payment", {"--format", "wk1"})).out);
}

TEST(Output, AFileThatCannotBeWrittenIsLeftAsItWasWithStatus1) {
    testing_support::TempDir dir;
    // The command line itself is well formed, so this is status 1 and not the 2 of a refused line.
    const auto missing = run(with_loan("payment", {"-o", (dir / "no/such/folder.csv").string()}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("no/such/folder.csv"));
    EXPECT_EQ(missing.out, "");

    // The disk refuses the bytes after the first 512: the old file stays.
    const auto file = dir / "old.csv";
    testing_support::write_file(file, "the user's old file");
    // Declared outside the block so that the result outlives the limit, which should cover the run
    // and not the checks after it.
    cli_test::Run r;
    {
        testing_support::FileSizeLimit limit(512);
        ASSERT_TRUE(limit.ok());
        // The schedule is needed to go past the limit: its 360 rows are over 100 bytes each, so
        // 512 bytes are used up within the first few.
        r = run(with_loan("payment", {"--schedule", "--format", "csv", "-o", file.string()}));
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("old.csv"));
    // Holds only if the old file is not truncated or overwritten before the new content is
    // complete.
    EXPECT_EQ(testing_support::read_file(file), "the user's old file");
}

// A file the user may not write is refused as a shell's ">" refuses it, with
// status 1 and the cause; "file/" where file is no folder is "Not a directory".
TEST(Output, AFileTheUserMayNotWriteIsRefusedWithStatus1) {
    testing_support::TempDir dir;
    const auto file = dir / "out.csv";
    testing_support::write_file(file, "the user's old file");
    // This part needs no other user, so it stands before the skip and is checked on systems where
    // the rest cannot run.
    const auto slash = run(with_loan("payment", {"-o", file.string() + "/"}));
    EXPECT_EQ(slash.status, 1);
    EXPECT_EQ(slash.err, "pelverin payment: cannot create " + file.string() + "/: Not a directory\n");

    const auto who = testing_support::unprivileged_user();
    // Root may write a file whatever its mode, so the refusal can be seen only as an ordinary
    // user.
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    ASSERT_TRUE(testing_support::give_folder(dir.path(), *who));
    // The user owns the file but its mode gives no write permission, so opening it for writing is
    // refused even to the owner.
    ASSERT_EQ(::chown(file.c_str(), who->uid, who->gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The body gathers what went wrong as text and returns it, and the comparison with ""
    // afterwards reports it. A new check in here should add to wrong in the same way.
    const std::string said = testing_support::as_unprivileged(*who, [&] {
        const auto r = run(with_loan("payment", {"-o", file.string()}));
        std::string wrong;
        if (r.status != 1) wrong += "status " + std::to_string(r.status) + "\n";
        if (r.err != "pelverin payment: cannot write " + file.string() + ": Permission denied\n")
            wrong += "said " + r.err;
        std::istringstream loans("amount,rate,term\n1000,5,12\n");
        // The loan on standard input is valid, so a status of 1 is due to the file. Here -o stands
        // before batch's subcommand.
        const auto batch = run({"batch", "-o", file.string(), "payment"}, false, &loans);
        if (batch.status != 1) wrong += "batch status " + std::to_string(batch.status) + "\n";
        return wrong;
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(testing_support::read_file(file), "the user's old file");
    // The folder must hold out.csv and nothing else: a refused write may not leave a temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// "-" is standard output; a device is written through, never replaced, and its
// write error gives status 1 with the cause.
TEST(Output, DashIsStandardOutputAndADeviceIsWrittenThrough) {
    const auto plain = run(with_loan("payment", {"--format", "csv"}));
    const auto dash = run(with_loan("payment", {"--format", "csv", "-o", "-"}));
    ASSERT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, plain.out);
    // Naming standard output as "-" does not get round the terminal check: the worksheet is
    // refused just as without -o.
    const auto wk1 = run(with_loan("payment", {"--format", "wk1", "-o", "-"}), /*terminal=*/true);
    EXPECT_EQ(wk1.status, 2);
    EXPECT_THAT(wk1.err, HasSubstr("not written to a terminal"));

    // Writes to /dev/full fail with "No space left on device", which gives a real write error
    // without filling a disk. Systems without it skip the rest.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testing_support::TempDir dir;  // a link to it: a test never risks the node itself
    const auto full = dir / "full";
    std::filesystem::create_symlink("/dev/full", full);
    const auto r = run(with_loan("payment", {"-o", full.string()}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pelverin payment: cannot write " + full.string() +
                         ": No space left on device\n");
    // symlink_status looks at the link itself and does not follow it. Had the output been renamed
    // into place, a regular file would now stand where the link was.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(full)));
}

// Calls cli::run directly to pass a stream of its own. The figures can be worked out, so the
// status tells a script that they did not arrive; without this check a lost result would look like
// success.
TEST(Output, StandardOutputThatCannotBeWrittenGivesStatus1) {
    std::ostringstream err;
    std::ostream out(nullptr);  // no buffer: every write fails
    std::vector<std::string> argv = with_loan("payment", {});
    argv.insert(argv.begin(), "pelverin");
    EXPECT_EQ(
        cli::run(argv, {.out = out, .err = err, .today = *values::Date::from_ymd(2026, 1, 5)}), 1);
    // Unlike the message for a device, this one ends without a cause, as a failed stream does not
    // say why it failed.
    EXPECT_EQ(err.str(), "pelverin payment: cannot write to standard output\n");
}

}  // namespace
