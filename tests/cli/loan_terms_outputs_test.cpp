// What the loans' terms look like in every format: the report and the
// worksheet keep their layouts over the longest schedules (3,900 weekly
// rows), the text and its charts stay within 80 columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using ::testing::HasSubstr;

// 75 years of weekly payments, the longest schedule a loan has.
const std::vector<std::string> kWeekly{"payment", "--amount", "1250000", "--rate", "6.25",
                                       "--term",  "3900",    "--per-year", "52",
                                       "--first", "2025-01-03"};

// The longest loan with more options after it. It works on a copy, so kWeekly stays the same for
// the next call.
std::vector<std::string> weekly(std::vector<std::string> more) {
    std::vector<std::string> a = kWeekly;
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Characters on a line of UTF-8 (the charts' block elements are one column).
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    // In UTF-8 the bytes after a character's first have 10 as their top bits. Leaving them out
    // counts a block element of three bytes as one column.
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

// The payment numbers of a report's rows, in the order printed.
std::vector<int> report_numbers(const std::string& prn) {
    std::vector<int> out;
    for (const std::string& line : lines_of(prn, "\r\n")) {
        int number = 0;
        char date[11] = {};
        // A row starts with a number and a date such as 01/03/2025, whose third character is a
        // slash; that keeps out other lines that begin with a number. The array is cleared first
        // and has room for ten characters and the end mark, so date[2] can be read even after a
        // short word.
        if (std::sscanf(line.c_str(), "%d %10s", &number, date) == 2 && date[2] == '/')
            out.push_back(number);
    }
    return out;
}

TEST(LoanTermsOutputs, WeeklyScheduleOf3900RowsIsAWholeReport) {
    for (const char* rounding : {"none", "cents"}) {
        const auto r = run(weekly({"--format", "prn", "--rounding", rounding}));
        ASSERT_EQ(r.status, 0) << r.err;
        // The numbers 1 to 3900 in order, so that a row lost, doubled or moved at a page break
        // shows up in one comparison.
        std::vector<int> expected(3900);
        for (int k = 0; k < 3900; ++k) expected[static_cast<std::size_t>(k)] = k + 1;
        EXPECT_EQ(report_numbers(r.out), expected) << rounding;
        // 52 rows a page under the report's heading, every line in its 86
        // columns.
        std::size_t pages = 0, at = 0;
        while ((at = r.out.find('\f', at)) != std::string::npos) ++pages, ++at;
        EXPECT_EQ(pages, 76u) << rounding;  // 75 full pages, then the heading's own
        std::string text = r.out;
        // Form feeds and carriage returns take no column in print, so they are removed before the
        // lines are measured.
        std::erase_if(text, [](char c) { return c == '\f' || c == '\r'; });
        for (const std::string& line : lines_of(text)) ASSERT_LE(line.size(), 86u) << line;
        // Finds the last row by its number at the start of a line. The 90 characters taken from
        // there reach past the row's 86 columns to the form feed that must follow its 0.00
        // balance.
        const auto last = r.out.rfind("\r\n 3900 ");
        ASSERT_NE(last, std::string::npos) << rounding;
        // The last payment is 3899 weeks, or 27,293 days, after 01/03/2025.
        EXPECT_THAT(r.out.substr(last, 90), HasSubstr("09/25/2099"));
        // The last row ends the 75th page, paying the loan off.
        EXPECT_THAT(r.out.substr(last, 90), HasSubstr(" 0.00\f"));
    }
}

TEST(LoanTermsOutputs, WeeklyScheduleOf3900RowsIsAWholeWorksheet) {
    // The worksheet is read back with an outside program, so without it the test is skipped rather
    // than failed.
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    testing_support::TempDir dir("pelverin-weekly-wk1");
    // The CSV schedule of the same loan in cents is the reference for the worksheet's cells.
    const auto csv = run(weekly({"--format", "csv", "--schedule", "--rounding", "cents"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = testing_support::csv_sheet(cli_test::table_of(csv.out));
    // One heading line and 3900 payments, which puts payment i at index i.
    ASSERT_EQ(rows.size(), 3901u);
    const auto wk1 =
        run(weekly({"--format", "wk1", "--rounding", "cents", "-o", (dir / "W.WK1").string()}));
    ASSERT_EQ(wk1.status, 0) << wk1.err;
    bool ok = false;
    const auto sheet = testing_support::read_back(dir / "W.WK1", dir / "w.csv", ok);
    ASSERT_TRUE(ok) << "Gnumeric did not read the worksheet";
    // The headings in rows 1 to 5, then one row a payment, in the program's cents.
    ASSERT_EQ(sheet.size(), 5u + 3900u);
    EXPECT_EQ(testing_support::cell(sheet, 3, 0), "Pmt. #");
    // The five heading rows take the indices 0 to 4, so payment i is at index 4 + i of the
    // worksheet and at i of the CSV.
    for (std::size_t i = 1; i <= 3900; ++i) {
        ASSERT_EQ(std::stoi(testing_support::cell(sheet, 4 + i, 0)), static_cast<int>(i));
        // Both amounts are brought to whole cents before they are compared, because the
        // worksheet's numbers come back through another program and may differ in their last
        // binary digits or in how they are written.
        for (std::size_t c = 2; c <= 6; ++c)
            ASSERT_EQ(std::llround(testing_support::number(sheet, 4 + i, c) * 100),
                      std::llround(std::stod(rows[i][c]) * 100))
                << "row " << i << " column " << c;
    }
    // The last date, in whatever order Gnumeric shows a date's parts.
    std::string date = testing_support::cell(sheet, 3904, 1);
    // Blanking out whatever is not a digit lets one sscanf read the date with slashes, dashes or
    // other marks between its parts.
    for (char& c : date) c = c >= '0' && c <= '9' ? c : ' ';
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(std::sscanf(date.c_str(), "%d %d %d", &a, &b, &c), 3) << date;
    std::vector<int> parts{a, b, c};
    // Sorting makes the order of day, month and year irrelevant: 9, 25 and 2099 are three
    // different numbers, so no two parts can be mistaken for each other.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<int>{9, 25, 2099}));
}

TEST(LoanTermsOutputs, TextAndChartsStayWithin80Columns) {
    // The widest amounts over the longest terms, and each way of repaying
    // with extras and the notes that name it all.
    const std::vector<std::vector<std::string>> terms = {
        {},
        {"--method", "equal-principal", "--extra", "99999", "--compounding", "semiannual"},
        {"--interest-only", "40", "--balloon", "50", "--extra-on", "3:1000000"},
    };
    // From one payment a year to 52, since the frequency changes the length of the schedule, the
    // dates and the notes.
    for (const char* n : {"1", "2", "4", "6", "24", "26", "52"}) {
        for (const auto& more : terms) {
            for (const char* rounding : {"none", "cents"}) {
                // Each frequency runs for 75 years, from 75 yearly payments to 3900 weekly ones.
                // Even the shortest term has room for 40 payments of interest alone and a balloon
                // at payment 50.
                const std::string term = std::to_string(75 * std::stoi(n));
                std::vector<std::string> args{"payment", "--amount", "99999999", "--rate",
                                              "24.99", "--term", term, "--per-year", n,
                                              "--rounding", rounding, "--schedule", "--chart"};
                args.insert(args.end(), more.begin(), more.end());
                const auto r = run(args);
                ASSERT_EQ(r.status, 0) << r.err;
                // Measured in characters, not bytes, because the charts may draw with block
                // elements that take several bytes.
                for (const std::string& line : lines_of(r.out))
                    ASSERT_LE(columns(line), 80u) << n << " a year, " << rounding << ":\n" << line;
                EXPECT_THAT(r.out, HasSubstr("Interest share of each payment")) << n;
            }
        }
    }
}

}  // namespace

namespace {

TEST(LoanTermsOutputs, TheNotesNameHowTheLoanIsPaid) {
    // Any term given, the notes name how often the loan is paid, how its
    // interest is worked out and how it is repaid.
    const struct {
        std::vector<std::string> terms;
        // A note here may be several lines. The text output must hold them together in this order,
        // while the JSON must hold each line as a string of its own.
        std::string note;
    } cases[] = {
        {{"--per-year", "1"}, "1 payment a year (once a year)\nInterest: the annual rate / 1 a period"},
        {{"--per-year", "6"}, "6 payments a year (every 2 months)"},
        {{"--per-year", "24"}, "24 payments a year (twice a month)"},
        {{"--per-year", "26", "--accelerated"},
         "26 payments a year (every 2 weeks), accelerated: half the monthly payment"},
        {{"--per-year", "52", "--accelerated"},
         "52 payments a year (every week), accelerated: a quarter of the monthly payment"},
        {{"--compounding", "semiannual"},
         "12 payments a year (every month)\n"
         "Interest compounded twice a year: (1 + rate / 2)^(2 / 12) - 1 a period"},
        {{"--per-year", "26", "--compounding", "monthly"},
         "Interest compounded monthly: (1 + rate / 12)^(12 / 26) - 1 a period"},
        {{"--per-year", "4", "--compounding", "annual"},
         "Interest compounded yearly: (1 + rate)^(1 / 4) - 1 a period"},
        {{"--compounding", "daily"},
         "Interest by the day: the balance x the rate x its days / 365"},
        {{"--per-year", "2"}, "Repaid by level payments"},
        {{"--method", "equal-principal"},
         "12 payments a year (every month)\nInterest: the annual rate / 12 a period\n"
         "Repaid in equal parts of the amount, each with its interest"},
        {{"--interest-only", "12", "--balloon", "36"},
         "Repaid by level payments\nThe first 12 payments pay the interest alone\n"
         "Payment 36 pays the balance then left (a balloon)"},
        {{"--interest-only", "1"}, "The first payment pays the interest alone"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"payment", "balance", "dropin"}) {
            // The base loan leaves out the frequency, the compounding and the method, so a case
            // can name them without giving an option twice. The balance and dropin commands get
            // the one more option added for them below.
            std::vector<std::string> args = cli_test::with_loan(
                command, {}, {"--amount", "100000", "--rate", "6", "--term", "60"});
            if (std::string(command) == "balance") args.insert(args.end(), {"--paid", "12"});
            if (std::string(command) == "dropin") args.insert(args.end(), {"--extra", "50"});
            // The accelerated cases run for payment and balance alone. They are known by their
            // last option, so --accelerated has to stay at the end of its list.
            if (std::string(command) == "dropin" && c.terms.back() == "--accelerated") continue;
            args.insert(args.end(), c.terms.begin(), c.terms.end());
            const auto text = run(args);
            ASSERT_EQ(text.status, 0) << text.err;
            // The notes stand together after the figures, the frequency first.
            const std::string notes = text.out.substr(text.out.rfind("\n\n") + 2);
            EXPECT_THAT(notes, HasSubstr(c.note + "\n")) << command;
            EXPECT_THAT(lines_of(notes).front(), HasSubstr(" a year (")) << command;
            for (const std::string& line : lines_of(text.out)) EXPECT_LE(line.size(), 80u);
            // The same arguments run again with a format added, so the text and the JSON describe
            // the same loan.
            args.insert(args.end(), {"--format", "json"});
            const std::string json = run(args).out;
            for (const std::string& note : lines_of(c.note))
                EXPECT_THAT(json, HasSubstr("\"" + note + "\"")) << command;
            EXPECT_THAT(json, HasSubstr("\"notes\": [\"")) << command;
        }
    }
    // The CSV keeps its columns: a subcommand that never warns has no notes.
    const auto csv = run({"payment", "--amount", "1000", "--rate", "6", "--term", "52",
                          "--per-year", "52", "--format", "csv"});
    const auto monthly = run({"payment", "--amount", "1000", "--rate", "6", "--term", "52",
                              "--format", "csv"});
    // Comparing the heading lines of a weekly and a monthly loan is enough: a notes column added
    // for the weekly terms would make them differ.
    EXPECT_EQ(lines_of(csv.out, "\r\n")[0], lines_of(monthly.out, "\r\n")[0]);
}

}  // namespace

namespace {

// The picture marks the extra principal of a payment with extras, and a loan
// paid other than monthly runs along its calendar years.
TEST(LoanTermsOutputs, ThePictureMarksExtrasAndRunsAlongTheYears) {
    // 104 weekly payments from 01/03/2025 end on 12/25/2026, so the picture runs through exactly
    // two calendar years.
    const std::vector<std::string> loan{"payment", "--amount", "10000", "--rate", "6",
                                        "--term",  "104",      "--per-year", "52",
                                        "--first", "2025-01-03"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = loan;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const auto plain = run(with({"--format", "svg"}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Checked without extras first; otherwise a label drawn in all cases would pass the checks
    // with an extra below.
    EXPECT_THAT(plain.out, ::testing::Not(HasSubstr("Extra principal")));
    for (const char* year : {">2025<", ">2026<"}) EXPECT_THAT(plain.out, HasSubstr(year));
    EXPECT_THAT(plain.out, HasSubstr("104 payments from 01/03/2025"));
    // The extra has to show in both roundings, with the schedule in whole cents and without.
    for (const char* rounding : {"none", "cents"}) {
        const auto extra =
            run(with({"--extra-on", "10:2500", "--format", "svg", "--rounding", rounding}));
        ASSERT_EQ(extra.status, 0) << extra.err;
        EXPECT_THAT(extra.out, HasSubstr("Extra principal")) << rounding;
    }
}

}  // namespace

namespace {

// The report's rows: the payment number, the date and the five amounts.
struct ReportRow {
    // A row as report_rows reads it. The date keeps the report's month/day/year text, and the
    // amounts stand in the order of columns 2 to 6 of the CSV schedule, so that the two can be
    // compared by index.
    int number;
    std::string date;
    double amounts[5];
};

std::vector<ReportRow> report_rows(const std::string& prn) {
    std::vector<ReportRow> out;
    for (const std::string& line : lines_of(prn, "\r\n")) {
        ReportRow r{};
        char date[11] = {};
        // A line counts as a row just when all seven parts are read, which drops the headings,
        // page lines and blanks. The %lf conversions stop at a comma, so this relies on amounts
        // printed without thousands separators.
        if (std::sscanf(line.c_str(), "%d %10s %lf %lf %lf %lf %lf", &r.number, date,
                        &r.amounts[0], &r.amounts[1], &r.amounts[2], &r.amounts[3],
                        &r.amounts[4]) == 7) {
            r.date = date;
            out.push_back(r);
        }
    }
    return out;
}

// The report and the worksheet of a loan with the new terms keep their
// layouts: the heading lines as ever, a row a payment with the cents the
// CSV schedule has (extras taken off the end balance).
TEST(LoanTermsOutputs, ReportAndWorksheetKeepTheirLayoutsWithTheTerms) {
    // The cases bring together a frequency with extras or another compounding. A list needs at
    // least three entries, as the code below reads terms[1] as a label and terms[2] to see whether
    // the case sets its own first date.
    const std::vector<std::vector<std::string>> cases = {
        {"--per-year", "26", "--compounding", "semiannual", "--extra", "50", "--extra-every", "4"},
        {"--per-year", "24", "--first", "2025-01-15", "--extra-on", "7:1500"},
        {"--per-year", "4", "--compounding", "daily"},
    };
    const auto plain = run({"payment", "--amount", "10000", "--rate", "7.5", "--term", "48",
                            "--first", "2025-01-15", "--format", "prn"});
    // The heading is whatever stands before payment 1 in the report of a plain loan with the same
    // amount, rate, term and first date. The reports with the new terms must begin with exactly
    // these bytes.
    const std::string heading = plain.out.substr(0, plain.out.find("\r\n    1 "));
    for (const auto& terms : cases) {
        for (const char* rounding : {"none", "cents"}) {
            std::vector<std::string> args{"payment", "--amount", "10000", "--rate", "7.5",
                                          "--term", "48", "--rounding", rounding};
            // The case that sets its own --first has it as its third entry; the others get the
            // date here, so that the option isn't given twice.
            if (terms[2] != "--first") args.insert(args.end(), {"--first", "2025-01-15"});
            args.insert(args.end(), terms.begin(), terms.end());
            // CSV, report and worksheet start from copies of the same arguments, so a difference
            // between them can come from the format alone.
            std::vector<std::string> csv_args = args, prn_args = args;
            csv_args.insert(csv_args.end(), {"--schedule", "--format", "csv"});
            prn_args.insert(prn_args.end(), {"--format", "prn"});
            const auto csv = run(csv_args), prn = run(prn_args);
            ASSERT_EQ(csv.status, 0) << csv.err;
            ASSERT_EQ(prn.status, 0) << prn.err;
            const std::string what = terms[1] + " " + rounding;
            EXPECT_EQ(prn.out.substr(0, heading.size()), heading) << what;
            const auto rows = testing_support::csv_sheet(cli_test::table_of(csv.out));
            const auto printed = report_rows(prn.out);
            // The CSV rows include the heading line, hence one more than the report. The check
            // must stop the test here, as the loop reads both lists by the same index.
            ASSERT_EQ(printed.size() + 1, rows.size()) << what;
            for (std::size_t i = 0; i < printed.size(); ++i) {
                const auto& row = rows[i + 1];
                ASSERT_EQ(printed[i].number, std::stoi(row[0])) << what;
                // 2025-01-29 in CSV, 01/29/2025 in the report.
                ASSERT_EQ(printed[i].date, row[1].substr(5, 2) + "/" + row[1].substr(8, 2) + "/" +
                                               row[1].substr(0, 4))
                    << what;
                // Compared in whole cents, since without rounding the two formats may write a
                // different number of decimals.
                for (std::size_t c = 0; c < 5; ++c)
                    ASSERT_EQ(std::llround(printed[i].amounts[c] * 100),
                              std::llround(std::stod(row[2 + c]) * 100))
                        << what << ", row " << i + 1 << ", amount " << c;
            }
            // Without the outside program just the worksheet part is left out; by this point the
            // report has been compared with the CSV.
            if (!testing_support::have_ssconvert()) continue;
            testing_support::TempDir dir("pelverin-terms-wk1");
            std::vector<std::string> wk1_args = args;
            wk1_args.insert(wk1_args.end(), {"--format", "wk1", "-o", (dir / "T.WK1").string()});
            ASSERT_EQ(run(wk1_args).status, 0) << what;
            bool ok = false;
            const auto sheet = testing_support::read_back(dir / "T.WK1", dir / "t.csv", ok);
            ASSERT_TRUE(ok) << what;
            // Five heading rows come before the payments, as in the worksheet of the weekly loan,
            // so payment i + 1 is at index 5 + i below.
            ASSERT_EQ(sheet.size(), 5 + printed.size()) << what;
            EXPECT_EQ(testing_support::cell(sheet, 3, 0), "Pmt. #") << what;
            for (std::size_t i = 0; i < printed.size(); ++i)
                for (std::size_t c = 0; c < 5; ++c)
                    ASSERT_EQ(std::llround(testing_support::number(sheet, 5 + i, 2 + c) * 100),
                              std::llround(std::stod(rows[i + 1][2 + c]) * 100))
                        << what << " (worksheet), row " << i + 1 << ", amount " << c;
        }
    }
}

}  // namespace

namespace {

// Every term given at its default is the screens' loan: the same bytes in
// every format, in both roundings, on the command line and in a batch.
TEST(LoanTermsOutputs, EveryTermAtItsDefaultGivesTodaysBytes) {
    // The three terms written out at the values they have when they are left out. If one of those
    // defaults changes, this list must change with it.
    const std::vector<std::string> defaults{"--per-year", "12", "--compounding", "period",
                                            "--method", "level"};
    // One line for each command that prints a schedule here. January 31 as the first date makes
    // the later dates depend on how shorter months are handled, and that must be the same with and
    // without the terms.
    const std::vector<std::vector<std::string>> lines = {
        {"payment", "--amount", "25000", "--rate", "7.35", "--term", "36", "--first",
         "2025-01-31", "--schedule"},
        {"balance", "--amount", "25000", "--rate", "7.35", "--term", "36", "--paid", "7",
         "--first", "2025-01-31", "--schedule"},
        {"dropin", "--amount", "25000", "--rate", "7.35", "--term", "36", "--extra", "125",
         "--first", "2025-01-31", "--schedule"},
    };
    for (const auto& line : lines) {
        for (const char* format : {"text", "csv", "json", "prn", "wk1", "svg"}) {
            for (const char* rounding : {"none", "cents"}) {
                std::vector<std::string> args = line;
                // The output is sent to the standard output even for the worksheet, so that each
                // format can be compared as one string of bytes.
                args.insert(args.end(), {"--format", format, "--rounding", rounding, "-o", "-"});
                const auto today = run(args);
                ASSERT_EQ(today.status, 0) << today.err;
                // The defaults are appended to the arguments that were just run, so the second run
                // differs from the first in nothing else.
                args.insert(args.end(), defaults.begin(), defaults.end());
                const auto given = run(args);
                EXPECT_EQ(given.out, today.out) << line[0] << " " << format << " " << rounding;
            }
        }
    }
    // The second loan has no first date here and, in the wider table below, empty cells for the
    // terms as well. An empty cell must therefore act like a column that isn't there.
    const std::string loans = "amount,rate,term,first\n25000,7.35,36,01/31/2025\n1000,12,12,\n";
    const std::string with = "amount,rate,term,first,per-year,compounding,method\n"
                             "25000,7.35,36,01/31/2025,12,period,level\n1000,12,12,,,,\n";
    // The two tables must give the same output even though one has more columns, so the batch may
    // not add the terms to its output just because they were in the input.
    for (const char* format : {"csv", "json"}) {
        const auto today = cli_test::run_with_input(
            {"batch", "payment", "--schedule", "--format", format}, loans);
        ASSERT_EQ(today.status, 0) << today.err;
        EXPECT_EQ(cli_test::run_with_input({"batch", "payment", "--schedule", "--format", format},
                                           with)
                      .out,
                  today.out)
            << format;
    }
}

}  // namespace

namespace {

// Where the rate changes, the text chart marks it under the years and the
// picture draws a line there with the new rate.
TEST(LoanTermsOutputs, RateChangesAreMarkedInThePictures) {
    // Gives one change by date and one by payment number, the later one first, so the order of the
    // options isn't the order of the marks. Payment 13 is the one of 01/01/2028.
    const std::vector<std::string> loan{"payment", "--amount", "100000", "--rate", "6",
                                        "--term", "120", "--first", "2027-01-01",
                                        "--rate-change", "2030-01-15:8.5",
                                        "--rate-change", "13:7.125"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = loan;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    for (const char* rounding : {"none", "cents"}) {
        const auto text = run(with({"--chart", "--rounding", rounding}));
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_THAT(text.out, HasSubstr(" the rate changes)\n"));
        // The marks (^ or a triangle, by the locale) stand under the years.
        const auto lines = lines_of(text.out);
        // The line of marks is known by its indent and the first new rate, because the mark itself
        // depends on the locale.
        const auto marks = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("   ") && l.find("7.125 %") != std::string::npos;
        });
        // Must stop the test when nothing is found, since the lines below dereference the iterator
        // and also read the line before it.
        ASSERT_NE(marks, lines.end()) << text.out;
        // Both rates must stand on one line. 8.5 is written with two decimals, while 7.125 keeps
        // its three.
        EXPECT_THAT(*marks, HasSubstr("8.50 %"));
        // The line just above the marks has to be the axis with the years, or the marks would
        // point at nothing.
        EXPECT_THAT(marks[-1], HasSubstr("2027"));
        // Counted in characters, as a mark may be a triangle of several bytes.
        for (const std::string& line : lines) EXPECT_LE(columns(line), 80u) << line;

        const auto svg = run(with({"--format", "svg", "--rounding", rounding}));
        ASSERT_EQ(svg.status, 0) << svg.err;
        // The tag in the search text ties the rate to a text element of its own, so the rate as
        // part of a longer note doesn't count.
        EXPECT_THAT(svg.out, HasSubstr(">7.125 %</text>"));
        EXPECT_THAT(svg.out, HasSubstr(">8.50 %</text>"));
    }
    // Without changes nothing is marked.
    const auto plain = run({"payment", "--amount", "100000", "--rate", "6", "--term", "120",
                            "--chart", "--per-year", "4"});
    EXPECT_THAT(plain.out, ::testing::Not(HasSubstr("the rate changes")));
}

}  // namespace
namespace {

// A loan funded one period before its first payment has a regular first
// period: its schedule and figures are today's, byte for byte, in every
// format without the notes (CSV, the report, the worksheet).
TEST(LoanTermsOutputs, ARegularFirstPeriodGivesTodaysBytes) {
    // One period is counted in the loan's own frequency: a month, a quarter, half a year or a year
    // back to the same day, and 14 or 7 days for 26 or 52 payments a year. A date one day off
    // would make the first period irregular.
    const struct {
        const char* per_year;
        const char* funded;  // one period before 03/14/2025
    } cases[] = {{"12", "2025-02-14"}, {"4", "2024-12-14"}, {"2", "2024-09-14"},
                 {"1", "2024-03-14"},  {"26", "2025-02-28"}, {"52", "2025-03-07"}};
    for (const auto& c : cases) {
        // The formats compared are the ones without notes, because the notes may mention the
        // funding date even when no amount changes.
        for (const char* format : {"csv", "prn", "wk1"}) {
            for (const char* rounding : {"none", "cents"}) {
                std::vector<std::string> args{"payment", "--amount", "25000", "--rate", "7.35",
                                              "--term", "36", "--first", "2025-03-14",
                                              "--per-year", c.per_year, "--schedule",
                                              "--format", format, "--rounding", rounding,
                                              "-o", "-"};
                const auto today = run(args);
                ASSERT_EQ(today.status, 0) << today.err;
                // Adding the funding date to the arguments already run makes it the one difference
                // between the two outputs.
                args.insert(args.end(), {"--funded", c.funded});
                const auto funded = run(args);
                ASSERT_EQ(funded.status, 0) << funded.err;
                EXPECT_EQ(funded.out, today.out) << c.per_year << " " << format << " " << rounding;
            }
        }
    }
}

}  // namespace
