#include "analysis/drop_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "writers/report.h"
#include "writers/wk1_reader.h"
#include "screen/colour.h"
#include "screen/keys.h"
#include "support/cents.h"
#include "support/driver.h"
#include "support/screen_look.h"
#include "support/printed_page.h"
#include "support/temp_dir.h"

namespace {

using testing_support::cents;
using namespace testing_support::look;

using screen::key::CtrlY;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::F5;
using screen::key::Right;
using testing_support::Driver;
using testing_support::read_file;

const std::uint8_t kBlkYel = screen::parse_pair("GR+/N+");

const std::vector<std::string> kPrintHeadings{
    "  Pmt. # ",         "    Date    ",    "   Balance    ", "   Principle  ",
    "   Curr. Interest", "   Accrued Int.", "   End Balance"};

double num(const values::Schedule& t, std::size_t row, std::size_t col) {
    return std::get<double>(t.cell(row, col));
}

// The whole program, wired as the real one, with this screen opened from the
// main menu. F5 records what it is told and waits for a key, as a pop-up would.
struct DropIn : ::testing::Test {
    Driver d;
    std::vector<screen::HotKeyContext> hotkeys;

    void SetUp() override {
        d.run_menu_with("CHGPRNTR", testing_support::recording_action(hotkeys, true));
        d.press('D');  // "Drop-In to Principle "
    }

    const shell::AppState& st() { return d.app().state; }
    const analysis::DropInState& drop() { return analysis::drop_in_state(d.app()); }

    // Fills the loan form. A full date ends the form by itself; an empty one
    // leaves the date as it is.
    void loan(std::string_view amount, std::string_view rate, std::string_view term,
              std::string_view date = {}) {
        d.fill({amount, rate, term});
        if (date.empty()) {
            d.press(Enter);
        } else {
            d.type(date);
        }
    }

    // Types into a worksheet field with `slots` digit positions; a full field
    // moves on by itself. An empty text keeps the value.
    void field(std::string_view text, std::size_t slots) {
        d.type(text);
        if (text.size() < slots) d.press(Enter);
    }
    // The amount and the starting period, then the number of periods unless it
    // is left to the test.
    void worksheet(std::string_view amount, std::string_view start,
                   std::optional<std::string_view> periods = "") {
        field(amount, 9);
        field(start, 3);
        if (periods) field(*periods, 4);
    }

    // The quoted case: 100000 at 10 % for 360 periods, 100 a period from the
    // first for the proposed 360 periods.
    void quoted() {
        loan("100000", "10", "360");
        worksheet("100", "");
    }

    bool on_main_menu() const { return d.on_main_menu("DROP_IN"); }

    // The message row of an error box, columns 3 to 72.
    std::string message() const { return d.text(12, 3, 70); }
    static std::string centred(std::string_view text) {
        std::string s((80 - text.size()) / 2 - 3, ' ');
        s += text;
        s.resize(70, ' ');
        return s;
    }
};

TEST_F(DropIn, WorksheetUnderTheLoanForm) {
    EXPECT_EQ(d.text(3, 25, 30), "Principle Reduction Estimation");
    EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
    EXPECT_EQ(d.text(7, 10, 39), "Enter Loan Amount " + dashes(9) + ">          0");
    EXPECT_EQ(d.text(9, 10, 37), "Enter Interest Rate " + dashes(7) + ">   0.00 %");
    EXPECT_EQ(d.text(11, 10, 45), "Enter Term of Loan " + dashes(8) + ">    0.00  Periods");
    EXPECT_EQ(d.text(13, 10, 40), "Enter First Payment Date " + dashes(2) + ">  12/01/2026");
    loan("100000", "10", "360");

    // The heading stays; the rest of the screen is the worksheet.
    EXPECT_EQ(d.text(3, 25, 30), "Principle Reduction Estimation");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(12, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 25, 30), "Principle Prepayment Worksheet");
    EXPECT_EQ(d.attr(5, 25), kTitle);
    EXPECT_EQ(d.text(7, 10, 40),
              "Scheduled Payment " + dashes(1) + "> $ 877.57" + std::string(11, ' '));
    EXPECT_EQ(d.text(9, 10, 42), "Applying $            0 To your principle ");
    EXPECT_EQ(d.text(11, 10, 30), "Starting with period    1     ");
    for (int r : {13, 23, 24}) EXPECT_EQ(d.row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(d.cursor_row(), 9);
    EXPECT_EQ(d.cursor_col(), 22);
    EXPECT_EQ(d.attr(9, 22), kBar);
    EXPECT_EQ(drop().START_DROP, 1.0);

    d.type("100");
    d.press(Enter);
    EXPECT_EQ(d.cursor_row(), 11);
    EXPECT_EQ(d.cursor_col(), 32);
    d.press(Enter);
    // The number of periods, proposed as the whole term from period 1.
    EXPECT_EQ(d.text(11, 10, 46), "Starting with period    1   For   360 Periods ");
    EXPECT_EQ(d.cursor_row(), 11);
    EXPECT_EQ(d.cursor_col(), 43);
    EXPECT_FALSE(drop().DROPIN);
}

TEST_F(DropIn, QuotedLoanPanelsAndMenu) {
    quoted();
    EXPECT_EQ(d.text(1, 0, 10), "12/22/2026");
    EXPECT_EQ(d.text(2, 0, 1), "╔");
    EXPECT_EQ(d.text(10, 79, 1), "╝");
    EXPECT_EQ(d.text(3, 20, 40), "Principle Prepayment Figures (Estimated)");
    EXPECT_EQ(d.attr(3, 20), kTitle);
    EXPECT_EQ(d.text(5, 3, 71),
              "Scheduled P & I Payment of $ 877.57 on Loan of $ 100,000.00 at 10.00 % ");
    EXPECT_EQ(d.text(6, 3, 60), "Applying $ 100.00 Extra To your principle For 360.00 Periods");
    EXPECT_EQ(d.text(7, 3, 21), "Beginning Period : 1 ");
    EXPECT_EQ(d.text(9, 7, 66),
              " Will have the following effect on your payoff and Interest Paid  ");

    EXPECT_EQ(d.text(11, 0, 1), "╔");
    EXPECT_EQ(d.text(22, 39, 1), "╝");
    EXPECT_EQ(d.text(11, 40, 1), "╔");
    EXPECT_EQ(d.text(22, 79, 1), "╝");
    EXPECT_EQ(d.text(11, 4, 33), "  Without Principle Prepayments  ");
    EXPECT_EQ(d.text(11, 44, 30), "  With Principle Prepayments  ");
    EXPECT_EQ(d.attr(11, 4), kTitle);
    EXPECT_EQ(d.attr(11, 44), kTitle);
    EXPECT_EQ(d.text(14, 3, 28), "Total Payments $ 315,925.77 ");
    EXPECT_EQ(d.text(16, 3, 32), "Total Interest Pd. $ 215,925.77 ");
    EXPECT_EQ(d.text(18, 3, 31), "Loan Paid Back in " + dashes(1) + ">    360.00 ");
    EXPECT_EQ(d.text(19, 3, 31), std::string(23, ' ') + "Periods ");
    EXPECT_EQ(d.text(14, 43, 28), "Total Payments $ 225,417.35 ");
    EXPECT_EQ(d.text(16, 43, 32), "Total Interest Pd. $ 125,417.35 ");
    EXPECT_EQ(d.text(18, 43, 31), "Loan Paid Back in " + dashes(1) + ">    231.00 ");
    EXPECT_EQ(d.text(19, 43, 31), std::string(23, ' ') + "Periods ");
    EXPECT_EQ(d.text(20, 43, 31), "Payback 129.00 Periods Earlier ");
    EXPECT_EQ(d.text(21, 43, 32), "Saving $ 90,508.41 In Interest  ");
    EXPECT_TRUE(d.attrs_are(20, 43, 20, 72, kBlkYel));
    EXPECT_TRUE(d.attrs_are(21, 43, 21, 72, kBlkYel));
    EXPECT_EQ(d.attr(20, 73), kNormal);
    EXPECT_EQ(d.attr(14, 43), kNormal);

    // The menu on row 24, under a blank row 23, on its first item.
    EXPECT_EQ(d.row(23), std::string(80, ' '));
    const std::pair<int, const char*> items[] = {{3, "View Amortization"},
                                                 {22, "Print Amortization"},
                                                 {43, "Screen Print"},
                                                 {58, "Re-Calc"},
                                                 {68, "Main Menu"}};
    for (auto [col, text] : items)
        EXPECT_EQ(d.text(24, col, static_cast<int>(std::string(text).size())), text);
    EXPECT_EQ(d.attr(24, 3), kBar);
    EXPECT_EQ(d.attr(24, 22), kNormal);

    // The schedule with the pre-payments, cut to its rows, and what building it
    // left in the state.
    EXPECT_TRUE(drop().DROPIN);
    ASSERT_TRUE(st().ARR_PTR.has_value());
    const values::Schedule& t = *st().ARR_PTR;
    ASSERT_EQ(t.size(), 231u);
    EXPECT_EQ(t.filled(), 231u);
    EXPECT_EQ(std::get<std::string>(t.cell(230, 0)), " 231");
    EXPECT_EQ(cents(num(t, 230, 6)), -40168);
    EXPECT_EQ(cents(num(t, 230, 5)), 12541735);
    EXPECT_EQ(drop().TOT_DROP, 23100.0);
    EXPECT_EQ(drop().DROP_PER, 129.0);
    EXPECT_EQ(cents(*st().PERIOD_PMT), 87757);
}

TEST_F(DropIn, SummaryPageByteForByte) {
    quoted();
    d.press({Right, Right, Enter});             // "Screen Print"
    EXPECT_EQ(d.text(12, 56, 9), "  Quit   ");  // no worksheet item
    d.press(Enter);                             // " To File "
    d.type("summary");
    d.press(Enter);

    testing_support::PrintedPage page;
    page.banner(2, 35, "Loan Data");
    page.at(6, 5, "Loan Amount ---------> 100000.00");
    page.at(7, 5, "Interest Rate -------> 10.00  %");
    page.at(8, 5, "Term of Loan --------> 360.00  Periods");
    page.at(9, 5, "First Payment Date --> 12/01/2026");
    page.banner(12, 20, "Principle Prepayment Figures (Estimated)");
    page.at(16, 5, "Scheduled P & I Payment of $ 877.57 on Loan of $ 100,000.00 at 10.00 %");
    page.at(18, 5, "Applying $ 100.00 Extra To your principle For 360.00 Periods  +");
    page.at(20, 5, "Beginning Period : 1");
    page.at(22, 8, "Will have the following effect on your payoff and Interest Paid ");
    page.at(
        25, 2,
        " Without Principle Prepayments " + std::string(9, ' ') + " With Principle Prepayments ");
    page.at(26, 3, std::string(29, '-') + std::string(11, ' ') + std::string(26, '-'));
    page.at(27, 3,
            "Total Payments $ 315,925.77" + std::string(13, ' ') + "Total Payments $ 225,417.35");
    page.at(29, 3,
            "Total Interest Pd. $ 215,925.77" + std::string(9, ' ') +
                "Total Interest Pd. $ 125,417.35");
    page.at(31, 3,
            "Loan Paid Back in -> 360.00 Periods" + std::string(5, ' ') +
                "Loan Paid Back in -> 231.00 Periods");
    page.at(33, 43, "* Payback 129.00 Periods Earlier");
    page.at(34, 43, "* Saving $ 90,508.41 In Interest");
    page.at(36, 3, "+ Actual applied to principle was : 231.00 Periods For Total of $ 23,100.00");
    page.at(38, 3, "* All calculations are estimated with consideration to Arithmetic Rounding");
    EXPECT_EQ(read_file(d.dir() / "SUMMARY.PRN"), page.ended());

    // Back in the menu, on the destination item chosen, pre-payments still on.
    EXPECT_EQ(d.attr(24, 3), kBar);
    EXPECT_EQ(d.text(14, 43, 27), "Total Payments $ 225,417.35");
    EXPECT_TRUE(drop().DROPIN);
}

TEST_F(DropIn, ScheduleViewedPrintedToAFileAndWrittenAsAWorksheet) {
    quoted();
    d.press(Enter);  // "View Amortization"
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_NE(d.row(10).find("  Pmt. # "), std::string::npos);
    d.press(screen::key::CtrlPgDn);  // the last row, payment 231
    EXPECT_EQ(d.text(18, 10, 20), " 231      02/01/2046");
    d.press(screen::key::Down);
    EXPECT_EQ(d.text(18, 10, 20), " 231      02/01/2046");
    d.press(Esc);

    d.press({Right, Enter});  // "Print Amortization"
    EXPECT_EQ(d.text(12, 56, 9), " WK1 file");
    d.press(Enter);  // " To File "
    d.type("sched");
    d.press(Enter);
    const auto& s = st();
    const std::string report = read_file(d.dir() / "SCHED.PRN");
    EXPECT_EQ(report,
              writers::report_bytes(*s.ARR_PTR, kPrintHeadings, "F", s.PRCODE1S, s.PRCODE1R, 0));
    // The report ends with the last filled row.
    EXPECT_NE(report.find("\n  231 "), std::string::npos);
    EXPECT_NE(report.find("-401.68"), std::string::npos);
    EXPECT_EQ(report.find("\n  232 "), std::string::npos);

    d.press({Right, Enter});                                 // "Print Amortization" again
    d.press({screen::key::Down, screen::key::Down, Enter});  // " WK1 file"
    d.type("sched");
    d.press(Enter);
    const testing_support::Listing sheet = testing_support::list(read_file(d.dir() / "SCHED.WK1"));
    ASSERT_GE(sheet.size(), 3u);
    // Row 231 of the schedule is sheet row 235, the last one written.
    EXPECT_EQ(sheet.end()[-2], "NUMBER 255 235 6 -401.68");
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "LABEL 255 235 0 ' 231'"), sheet.end());
    EXPECT_EQ(sheet.back(), "EOF");
    EXPECT_EQ(d.attr(24, 43), kBar);  // item 3 of the destination menu
}

TEST_F(DropIn, StartingPeriodAgainstTheTerm) {
    loan("100000", "10", "360");
    // Equal to the term: one period is proposed.
    worksheet("100", "360", std::nullopt);
    EXPECT_EQ(d.text(11, 43, 12), "   1 Periods");
    d.press(Esc);  // leaves the screen
    ASSERT_TRUE(on_main_menu());

    // Above the term: refused, back on the starting period with both values kept.
    d.press(Enter);
    loan("100000", "10", "360");
    EXPECT_EQ(d.text(11, 32, 3), "  1");  // every worksheet starts at period 1
    worksheet("", "361", std::nullopt);
    EXPECT_EQ(message(), centred("Number of Payments exceeds Term of Loan"));
    d.press(' ');
    EXPECT_EQ(d.text(9, 22, 11), "        100");
    EXPECT_EQ(d.text(11, 32, 3), "361");
    EXPECT_EQ(d.cursor_row(), 11);
    EXPECT_EQ(d.cursor_col(), 32);
    EXPECT_EQ(d.text(11, 37, 5), "     ");  // nothing proposed yet

    // A starting period of 0 applies no pre-payment: both panels alike.
    d.press(CtrlY);
    field("0", 3);
    EXPECT_EQ(d.text(11, 43, 4), " 361");
    d.press(Enter);
    EXPECT_EQ(d.text(7, 3, 20), "Beginning Period : 0");
    EXPECT_EQ(d.text(16, 3, 31), "Total Interest Pd. $ 215,925.77");
    EXPECT_EQ(d.text(16, 43, 31), "Total Interest Pd. $ 215,925.77");
    EXPECT_EQ(d.text(18, 27, 6), "360.00");
    EXPECT_EQ(d.text(18, 67, 6), "360.00");
    EXPECT_EQ(d.text(20, 43, 36), std::string(36, ' '));
    EXPECT_EQ(d.text(21, 43, 36), std::string(36, ' '));
    EXPECT_EQ(drop().TOT_DROP, 0.0);
    EXPECT_EQ(st().ARR_PTR->size(), 360u);
}

TEST_F(DropIn, WorksheetChecksAndTheirReturns) {
    struct Case {
        const char* amount;
        const char* periods;  // null: Esc on the number of periods
        const char* message;  // empty: the screen is left
        int row, col;         // where editing starts again after the message
    };
    const Case cases[] = {
        {"100", nullptr, "", 0, 0},
        {"0", "", "", 0, 0},
        {"100", "0", "", 0, 0},
        {"100", "-5", "Number of Periods to Apply must be Greater Than Zero", 11, 32},
        {"-100", "", "Amount Applied to Principle must be Greater Than Zero", 9, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " for " << (c.periods ? c.periods : "Esc"));
        loan("100000", "10", "360");
        if (c.periods) {
            worksheet(c.amount, "", c.periods);
        } else {
            worksheet(c.amount, "", std::nullopt);
            d.press(Esc);
        }
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(on_main_menu());
            EXPECT_FALSE(st().ARR_PTR.has_value());  // nothing was computed
            d.press(Enter);                          // the bar is on this screen
            continue;
        }
        EXPECT_EQ(message(), centred(c.message));
        d.press(' ');
        EXPECT_EQ(d.cursor_row(), c.row);
        EXPECT_EQ(d.cursor_col(), c.col);
        EXPECT_EQ(d.text(9, 22, 11),
                  std::string(11 - std::string(c.amount).size(), ' ') + c.amount);
        // The number of periods is proposed afresh.
        if (c.row == 9) d.press(Enter);
        d.press(Enter);
        EXPECT_EQ(d.text(11, 43, 4), " 360");
        d.press(Esc);
        ASSERT_TRUE(on_main_menu());
        d.press(Enter);
    }
    EXPECT_FALSE(drop().DROPIN);
}

TEST_F(DropIn, EscInTheAmountAndPeriodEntryGoesOnToTheNumberOfPeriods) {
    loan("100000", "10", "360");
    d.type("250");
    d.press(Esc);  // the amount typed is dropped
    EXPECT_EQ(d.text(9, 22, 11), "          0");
    EXPECT_EQ(d.cursor_row(), 11);
    EXPECT_EQ(d.cursor_col(), 43);
    EXPECT_EQ(d.text(11, 43, 4), " 360");
    d.press(Enter);  // a zero amount: nothing to apply
    EXPECT_TRUE(on_main_menu());
}

TEST_F(DropIn, DateOnEveryPassAndNoFieldWaitsForEnter) {
    // Typed full, the date ends the form as the numbers move on.
    loan("5000", "6", "24", "03152027");
    EXPECT_EQ(d.text(5, 25, 30), "Principle Prepayment Worksheet");
    worksheet("100", "");
    EXPECT_EQ(st().ARR_PTR->cell(0, 1), values::Value(*values::Date::from_ymd(2027, 3, 15)));
    EXPECT_TRUE(drop().DROPIN);
    // The page shows the date, and a rate below 10 with its leading blank after
    // "at" (the screen's header drops it).
    EXPECT_EQ(d.text(5, 38, 33), " on Loan of $ 5,000.00 at 6.00 % ");
    d.press({Right, Right, Enter, Enter});  // "Screen Print" to a file
    d.type("six");
    d.press(Enter);
    const std::string page = read_file(d.dir() / "SIX.PRN");
    EXPECT_NE(page.find("\r\n     Interest Rate -------> 6.00  %\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\n     First Payment Date --> 03/15/2027\r\n"), std::string::npos);
    EXPECT_NE(page.find(" on Loan of $ 5,000.00 at  6.00 %\r\n"), std::string::npos);
    EXPECT_EQ(d.attr(24, 3), kBar);

    d.press({Right, Right, Right, Enter});  // "Re-Calc"
    EXPECT_FALSE(drop().DROPIN);
    EXPECT_EQ(d.text(3, 25, 30), "Principle Reduction Estimation");
    EXPECT_EQ(d.text(7, 40, 9), "     5000");
    EXPECT_EQ(d.text(9, 40, 5), " 6.00");
    EXPECT_EQ(d.text(11, 40, 6), " 24.00");
    EXPECT_EQ(d.text(13, 40, 10), "12/01/2026");  // the first of the month again

    // An emptied date is the first of the month.
    d.press({Enter, Enter, Enter, CtrlY, Enter});
    EXPECT_EQ(d.text(11, 32, 3), "  1");  // a fresh starting period
    EXPECT_EQ(d.text(9, 22, 11), "        100");
    worksheet("", "");
    EXPECT_EQ(st().FIRST_DTE.to_string(), "12/01/2026");
    EXPECT_EQ(st().ARR_PTR->cell(0, 1), values::Value(*values::Date::from_ymd(2026, 12, 1)));
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
    EXPECT_FALSE(drop().DROPIN);
}

TEST_F(DropIn, LoanChecksRestartTheForm) {
    loan("100000", "0", "360");
    EXPECT_EQ(message(), centred("Invalid Interest amount, must be greater than zero"));
    d.press(' ');
    EXPECT_EQ(d.cursor_row(), 9);
    EXPECT_EQ(d.text(7, 40, 9), "   100000");
    EXPECT_EQ(d.text(11, 40, 6), "360.00");
}

TEST_F(DropIn, AmountKeptForTheNextVisitAndOtherSchedulesGetNoPrepayments) {
    quoted();
    d.press(screen::key::End);
    d.press(Enter);  // "Main Menu"
    ASSERT_TRUE(on_main_menu());
    EXPECT_FALSE(drop().DROPIN);

    // A new visit: a fresh loan form, the last amount in the worksheet.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 40, 9), "        0");
    loan("100000", "10", "360");
    EXPECT_EQ(d.text(9, 22, 11), "        100");
    EXPECT_EQ(d.text(11, 32, 3), "  1");
    d.press(Esc);  // on to the number of periods
    d.press(Esc);  // and out
    ASSERT_TRUE(on_main_menu());

    // The payment screen's schedule of the same loan runs its full term.
    d.press('P');
    loan("100000", "10", "360");
    d.press('Y');
    ASSERT_TRUE(st().ARR_PTR.has_value());
    const values::Schedule& t = *st().ARR_PTR;
    ASSERT_EQ(t.size(), 360u);
    ASSERT_EQ(t.filled(), 360u);
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(num(t, i, 6), num(t, i, 2) - num(t, i, 3)) << i + 1;
    // The drop-in's record is its own: the other screen leaves it as it was.
    EXPECT_FALSE(drop().DROPIN);
    EXPECT_EQ(drop().DROP_AMT, 100.0);
}

// Below one period the term gives no schedule row: with no period to apply a
// pre-payment in, the loan stands as it does without them.
TEST_F(DropIn, TermBelowOnePeriod) {
    loan("1000", "12", "0.5");
    worksheet("100", "", std::nullopt);  // period 1 is beyond the term
    EXPECT_EQ(message(), centred("Number of Payments exceeds Term of Loan"));
    d.press(' ');
    d.press(CtrlY);
    field("0", 3);
    EXPECT_EQ(d.text(11, 43, 4), "   2");  // 1.5 periods, shown whole
    d.press(Enter);
    EXPECT_TRUE(st().ARR_PTR->empty());
    EXPECT_EQ(d.text(14, 3, 26), "Total Payments $ 1,007.49 ");
    EXPECT_EQ(d.text(14, 43, 26), "Total Payments $ 1,007.49 ");
    EXPECT_EQ(d.text(16, 3, 26), "Total Interest Pd. $ 7.49 ");
    EXPECT_EQ(d.text(16, 43, 26), "Total Interest Pd. $ 7.49 ");
    EXPECT_EQ(d.text(18, 27, 5), "0.50 ");
    EXPECT_EQ(d.text(18, 67, 5), "0.50 ");
    EXPECT_EQ(d.text(19, 24, 8), "Periods ");
    EXPECT_EQ(d.text(19, 64, 8), "Periods ");
    EXPECT_EQ(d.text(20, 43, 36), std::string(36, ' '));

    // The empty schedule opens in the viewer and prints as a report.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    d.press(Esc);
    d.press({Right, Enter, Enter});
    d.type("empty");
    d.press(Enter);
    EXPECT_EQ(read_file(d.dir() / "EMPTY.PRN"),
              writers::report_bytes(values::Table{}, kPrintHeadings, "F", st().PRCODE1S,
                                    st().PRCODE1R, 0));
    // The summary page ends with the panels: no saving to note.
    d.press({Right, Right, Enter, Enter});
    d.type("page");
    d.press(Enter);
    const std::string page = read_file(d.dir() / "PAGE.PRN");
    EXPECT_NE(page.find("Loan Paid Back in -> 0.50 Periods"), std::string::npos);
    EXPECT_EQ(page.find("Actual applied"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 2), "\f\r");
}

TEST_F(DropIn, HotKeysSeeTheScreenAndTheFieldAndTheEntryCarriesOn) {
    loan("100000", "10", "360");
    d.type("100");
    for (int k = 0; k < 3; ++k) {
        const int row = d.cursor_row(), col = d.cursor_col();
        d.press(F5);
        EXPECT_EQ(d.text(10, 10, 12), "PRINTER LIST");
        d.press(' ');
        EXPECT_EQ(d.cursor_row(), row);
        EXPECT_EQ(d.cursor_col(), col);
        d.press(Enter);
    }
    EXPECT_EQ(d.text(24, 3, 17), "View Amortization");
    d.press(F5);
    d.press(' ');
    ASSERT_EQ(hotkeys.size(), 4u);
    const char* vars[] = {"drop_amt", "start_drop", "drop_per", "CH2"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(hotkeys[k].routine, "DROP_IN") << k;
        EXPECT_EQ(hotkeys[k].var, vars[k]);
    }
}

}  // namespace
