/*
 * Compares the schedule and comparison reports byte for byte with pages put together by hand from
 * blanks, dashes and printf output. Small builders make the same data twice, once as a table for
 * the writer and once as the expected lines, so a change to the fixture numbers must reach both.
 * Some tests call the report writers directly on a PrintChannel and see the bare pages; the others
 * go through report_bytes, which adds the final eject and, for "P", the start and end strings.
 */
#include "writers/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "writers/print_channel.h"
#include "values/date.h"
#include "values/value.h"

namespace {

// These reach only report_bytes. The expected heading block is spelled out in schedule_heading,
// and write_schedule_report takes no headings.
const std::vector<std::string> schedule_headings = {
    "Pmt. #",           "  Date",         "    Balance",  "    Principle",
    "  Curr. Interest", "  Accrued Int.", "  End Balance"};

// n must not be negative: the cast would turn it into a huge length.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The width is a minimum here: a longer number pushes the rest of the line to the right, while the
// report prints stars. Expected cells with stars are therefore written by hand.
std::string fixed(double v, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.2f", width, v);
    return buf;
}

// The heading block of the schedule report, written out by hand per offset.
std::string schedule_heading(int offset) {
    // The offset moves the text after the first column, but the rule stays at 86 dashes. That is
    // the length of a row at offset 5; at offset 2 a row has 83 characters.
    const std::string line1 = blanks(25 + offset) + "Loan" + blanks(5) + "Applied To" + blanks(4) +
                              "Current" + blanks(6) + "Accrued" + blanks(7) + "Ending";
    const std::string line2 = " Pmt. #" + blanks(4 + offset) + "Date" + blanks(9) + "Balance" +
                              blanks(4) + "Principle" + blanks(3) + "Interest" + blanks(5) +
                              "Interest" + blanks(6) + "Balance";
    return "\r\n" + line1 + "\r\n" + line2 + "\r\n" + std::string(86, '-');
}

// Row i of the fixture; amounts are quarters so that printf gives the same
// two decimals as the report without any rounding question.
struct Fixture {
    // Already padded to four characters, since the first cell of a schedule row is text.
    std::string number;
    int year;
    unsigned month;
    double balance, principal, interest, accrued, ending;
};

// i counts from 1. Row 1 is January 2024 with a balance of 100000.00 and row 13 is January 2025.
// The ending balance of a row is the opening balance of the next: 99749.75 ends row 1 and opens
// row 2.
Fixture fixture_row(int i) {
    char number[8];
    std::snprintf(number, sizeof number, "%4d", i);
    const double balance = 100000.0 - 250.25 * (i - 1);
    return {number,
            2024 + (i - 1) / 12,
            static_cast<unsigned>((i - 1) % 12 + 1),
            balance,
            250.25,
            1000.5 - 0.75 * i,
            1000.5 * i,
            balance - 250.25};
}

values::Table schedule(int rows) {
    values::Table t;
    for (int i = 1; i <= rows; ++i) {
        const Fixture f = fixture_row(i);
        // The day is 1 in every row, which schedule_line prints as a fixed /01/.
        t.push_back({f.number, *values::Date::from_ymd(f.year, f.month, 1), f.balance, f.principal,
                     f.interest, f.accrued, f.ending});
    }
    return t;
}

// Builds the text for the same row that schedule puts in the table. The offset widens only the gap
// between the number and the date.
std::string schedule_line(int i, int offset) {
    const Fixture f = fixture_row(i);
    char date[16];
    std::snprintf(date, sizeof date, "%02u/01/%04d", f.month, f.year);
    return " " + f.number + blanks(3 + offset) + date + "  " + fixed(f.balance, 11) +
           fixed(f.principal, 11) + "  " + fixed(f.interest, 11) + " " + fixed(f.accrued, 12) +
           " " + fixed(f.ending, 12);
}

// CR LF stands before a row, not after it, so the last row of a page is followed directly by the
// form feed or the end string.
std::string rows_text(int from, int to, int offset) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "\r\n" + schedule_line(i, offset);
    return s;
}

const std::string start_code = "\x1b@\x1b(s12H";
const std::string end_code =
    "\x1b"
    "E\x12";

TEST(ScheduleReport, FiftyTwoRowsFillOnePageThenAHeadingOnlyPage) {
    for (const int offset : {2, 5}) {
        writers::PrintChannel out;
        writers::write_schedule_report(out, schedule(52), offset);
        const std::string expected =
            schedule_heading(offset) + rows_text(1, 52, offset) + "\f\r" + schedule_heading(offset);
        EXPECT_EQ(out.bytes(), expected) << "offset " << offset;
    }
}

TEST(ScheduleReport, FileReportOfFiftyThreeRows) {
    const std::string bytes =
        writers::report_bytes(schedule(53), schedule_headings, "F", start_code, end_code, 0);
    // "F" uses offset 2. The last eject comes from report_bytes; the direct call in the test above
    // ends without one.
    const std::string expected = schedule_heading(2) + rows_text(1, 52, 2) + "\f\r" +
                                 schedule_heading(2) + rows_text(53, 53, 2) + "\f\r";
    EXPECT_EQ(bytes, expected);
    // Line 0 is empty and no control string of the printer gets into the file.
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
}

TEST(ScheduleReport, PrinterReportCarriesStartAndEndStrings) {
    const std::string bytes =
        writers::report_bytes(schedule(53), schedule_headings, "P", start_code, end_code, 0);
    // "P" uses offset 5. The start string comes before the first CR LF, and the end string stands
    // between the last row and the final eject.
    const std::string expected = start_code + schedule_heading(5) + rows_text(1, 52, 5) + "\f\r" +
                                 schedule_heading(5) + rows_text(53, 53, 5) + end_code + "\f\r";
    EXPECT_EQ(bytes, expected);
}

// With exactly 52 rows the last page holds only a heading, so the end string comes right after its
// dashes.
TEST(ScheduleReport, PrinterEndStringOfAFullLastPageFollowsTheHeading) {
    const std::string bytes =
        writers::report_bytes(schedule(52), schedule_headings, "P", start_code, end_code, 0);
    const std::string expected = start_code + schedule_heading(5) + rows_text(1, 52, 5) + "\f\r" +
                                 schedule_heading(5) + end_code + "\f\r";
    EXPECT_EQ(bytes, expected);
}

TEST(ScheduleReport, EmptyScheduleGivesHeadingOnly) {
    EXPECT_EQ(writers::report_bytes(values::Table{}, schedule_headings, "F", "", "", 0),
              schedule_heading(2) + "\f\r");
}

TEST(ScheduleReport, NumbersRightAlignedRoundedAndStarredWhenTooWide) {
    const values::Table table = {{std::string(" 360"), *values::Date::from_ymd(2053, 12, 31), 1e11,
                                  733.764, -5.5, 123456789.25, 1234567890.5}};
    writers::PrintChannel out;
    writers::write_schedule_report(out, table, 2);
    // 1e11 needs 15 characters with its decimals and gets 11 stars. 123456789.25 fills its 12
    // characters exactly, while 1234567890.5 would need 13 and is starred.
    const std::string row = "\r\n  360" + blanks(5) + "12/31/2053" + "  " + std::string(11, '*') +
                            "     733.76" + "  " + "      -5.50" + " " + "123456789.25" + " " +
                            std::string(12, '*');
    EXPECT_EQ(out.bytes(), schedule_heading(2) + row);
}

// Rate 12 with a range of 0.5: 10.00 % to 14.00 %, all seven characters long.
const std::vector<std::string> comparison_headings = {
    "    Loan Amount ", "       10.00 %", "       10.50 %", "       11.00 %", "       11.50 %",
    "       12.00 %",   "       12.50 %", "       13.00 %", "       13.50 %", "       14.00 %"};

// Nine loan amounts with nine payments each, from 700.25 up to 950.25. All payments are multiples
// of a quarter, so printf and the report can't differ in rounding.
values::Table grid() {
    values::Table t;
    for (int i = 0; i < 9; ++i) {
        values::Row row{80000.0 + 5000.0 * i};
        for (int j = 0; j < 9; ++j) row.push_back(700.25 + 10.5 * i + 20.75 * j);
        t.push_back(row);
    }
    return t;
}

// The amount is printed without decimals, and one more blank stands before the second payment
// column.
std::string grid_lines(int offset) {
    std::string s;
    for (int i = 0; i < 9; ++i) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%11.0f", 80000.0 + 5000.0 * i);
        s += "\r\n" + std::string(amount) + blanks(1 + offset);
        for (int j = 0; j < 9; ++j)
            s += (j == 1 ? " " : "") + fixed(700.25 + 10.5 * i + 20.75 * j, 10);
    }
    return s;
}

// The caller passes the title column because it depends on the length of the term. The values used
// fit (80 - length) / 2, rounded down, plus 7: 36 characters for 360.00 and 35 for 12.50 both give
// 29, and 34 for 0.50 give 30.
std::string comparison_head(int offset, int title_col, const std::string& term) {
    // Columns 2 to 4 lose the "%" of a seven-character heading; 5 to 10 keep it.
    const std::string line3 = "    Amount" + blanks(4 + offset) + "10.00 " + blanks(5) + "10.50 " +
                              blanks(4) + "11.00 " + blanks(4) + "11.50 %" + blanks(3) + "12.00 %" +
                              blanks(3) + "12.50 %" + blanks(3) + "13.00 %" + blanks(3) +
                              "13.50 %" + blanks(3) + "14.00 %";
    return "\r\n" + blanks(title_col) + "Loan Comparison Table - Term of " + term + " Periods" +
           "\r\n    Loan " + "\r\n" + line3 + "\r\n" + std::string(110, '-');
}

TEST(ComparisonReport, FileLayout) {
    const std::string bytes =
        writers::report_bytes(grid(), comparison_headings, "F", start_code, end_code, 360);
    EXPECT_EQ(bytes, comparison_head(2, 29, "360.00") + grid_lines(2) + "\f\r");
}

TEST(ComparisonReport, PrinterLayout) {
    const std::string bytes =
        writers::report_bytes(grid(), comparison_headings, "P", start_code, end_code, 0.5);
    // "Loan Comparison Table 0.50 Periods" is 34 long: centred at 23, title at 30.
    EXPECT_EQ(bytes,
              start_code + comparison_head(5, 30, "0.50") + grid_lines(5) + end_code + "\f\r");
}

// "9.96 %" has six characters, so columns 2 to 4 keep the "%" that a seven-character heading loses
// there. 99999.6 is shown rounded as 100000, and 1e9, which needs 13 characters, becomes ten
// stars.
TEST(ComparisonReport, AmountHasNoDecimalsAndShortHeadingsStayWhole) {
    const std::vector<std::string> headings = {
        "    Loan Amount ", "       9.96 %",  "       9.97 %",  "       9.98 %",  "       9.99 %",
        "       10.00 %",   "       10.01 %", "       10.02 %", "       10.03 %", "       10.04 %"};
    const values::Table table = {{99999.6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1e9}};
    writers::PrintChannel out;
    writers::write_comparison_report(out, table, headings, 12.5, 2);
    const std::string line3 = "    Amount" + blanks(6) + "9.96 %" + blanks(5) + "9.97 %" +
                              blanks(4) + "9.98 %" + blanks(4) + "9.99 %" + blanks(4) + "10.00 %" +
                              blanks(3) + "10.01 %" + blanks(3) + "10.02 %" + blanks(3) +
                              "10.03 %" + blanks(3) + "10.04 %";
    std::string row = "     100000" + blanks(3) + "      0.00" + " ";
    for (int j = 0; j < 7; ++j) row += "      0.00";
    row += std::string(10, '*');
    EXPECT_EQ(out.bytes(), "\r\n" + blanks(29) +
                               "Loan Comparison Table - Term of 12.50 Periods\r\n    Loan \r\n" +
                               line3 + "\r\n" + std::string(110, '-') + "\r\n" + row);
}

}  // namespace
