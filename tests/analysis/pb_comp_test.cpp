/*
 * Drives the payback screen of the running program by key presses and checks the text, colours,
 * cursor, application state and files that result. A test normally goes through enter, which fills
 * the form and sets off the search, then reads the result screen, and picks from the row 23 menu
 * with choose. "Re-Calc" leads back to the form with the cursor on row 7, which enter requires, so
 * one test can run several loans in turn. Callbacks set in SetUp collect the progress lines and
 * the F1 calls behind a shared mutex. Rows and columns count from 0 on a screen of 25 by 80.
 */
#include "analysis/pb_comp.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "writers/report.h"
#include "writers/wk1_layout.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "support/screen_look.h"
#include "support/printed_page.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support::look;

using screen::key::CtrlY;
using screen::key::Down;
using screen::key::End;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::Right;
using testing_support::Driver;
using testing_support::read_file;

// The blanks are part of each heading: the viewer must show the first one at its full width of 10,
// and the printed report and worksheet are compared byte for byte with output made from these
// strings.
const std::vector<std::string> kScheduleHeadings{
    "  Pmt. #  ",        "    Date    ",    "   Balance    ", "   Principle  ",
    "   Curr. Interest", "   Accrued Int.", "   End Balance"};

// An odd remainder is cut, so the text leans left: 48 characters start at column 16, and 51
// characters give 29 / 2 = column 14. The length is counted in bytes, which equals columns just
// for ASCII text.
int centre(const std::string& s) {
    return (80 - static_cast<int>(s.size())) / 2;
}

// The whole program as wired, on the fourth main-menu item, with F1 recorded.
// Every screen presented to the console is watched for the progress line of
// the search, which the result screen clears before the next key wait.
struct PayBack : ::testing::Test {
    Driver d;
    // Guards progress and help, which the callbacks fill and the test bodies read. It is not
    // recursive and must not be held while keys are pressed, since the callbacks lock it too.
    std::mutex mu;
    std::vector<std::string> progress;        // row 22 as it changed while "Calculating"
    std::vector<screen::HotKeyContext> help;  // F1 as the help routine is told it

    void SetUp() override {
        // The watcher is set before the program starts. A screen may be presented many times with
        // the same line, so a line is kept just when it differs from the last one kept; a repeat
        // across two searches is dropped as well.
        d.console().watch_presents([this](const screen::Screen& s) {
            const std::string line = s.text_at(22, 1, 30);
            std::lock_guard lock(mu);
            if (line.rfind("Calculating", 0) == 0 && (progress.empty() || progress.back() != line))
                progress.push_back(line);
        });
        d.run_menu_with("HELP", [this](shell::App&, const screen::HotKeyContext& ctx) {
            std::lock_guard lock(mu);
            help.push_back(ctx);
        });
        d.press({Down, Down, Down, Enter});  // "   Compare Payback   "
    }

    // Fills the three fields afresh from the first and answers the amortization
    // question.
    void enter(std::string_view amount, std::string_view rate, std::string_view payment,
               char answer) {
        // The rows tell the fields apart, so filling must begin on the first one. A failed ASSERT
        // here leaves this helper but not the test that called it.
        ASSERT_EQ(d.cursor_row(), 7);
        for (auto v : {amount, rate, payment}) {
            // The row before typing shows whether the field moved on by itself: "100000" leaves
            // the nine-place amount unfilled and needs Enter, while an Enter after a full field
            // would skip the next one.
            const int row = d.cursor_row();
            d.press(CtrlY);
            d.type(v);
            // A field typed full moves on by itself.
            if (d.cursor_row() == row) d.press(Enter);
        }
        // The question shares row 11 with the payment field, so its text, not the cursor row,
        // proves that all three values were accepted.
        ASSERT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
        d.press(answer);
    }

    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> progress_seen() {
        std::lock_guard lock(mu);
        return progress;
    }

    // Picks item `n` of the result menu, wherever its bar stands.
    void choose(int n) {
        // Home first gives a fixed start, because the bar may stand on an item left from an
        // earlier menu. Items count from 1: n = 3 presses Right twice.
        d.press(screen::key::Home);
        for (int k = 1; k < n; ++k) d.press(Right);
        d.press(Enter);
    }

    bool on_main_menu() const { return d.on_main_menu("PB_COMP"); }

    // The menu items on row 23, each at its column.
    void expect_menu(const std::vector<std::pair<int, std::string>>& items) {
        // The whole row is compared, so an item too many, or text left from another menu, fails as
        // surely as a missing one.
        std::string want(80, ' ');
        for (const auto& [col, text] : items) want.replace(col, text.size(), text);
        EXPECT_EQ(d.row(23), want);
        EXPECT_EQ(d.row(24), std::string(80, ' '));
    }
};

// "Calculating ." and then 0, 1, ... `dots` more dots, one step at a time.
std::vector<std::string> growing(int dots) {
    // Gives dots + 1 lines, each padded to the 30 columns the watcher reads. "Calculating ." takes
    // 13 of them, so dots may be 17 at most; beyond that the unsigned 30 - line.size() would wrap
    // round.
    std::vector<std::string> v;
    for (int k = 0; k <= dots; ++k) {
        std::string line = "Calculating ." + std::string(k, '.');
        v.push_back(line + std::string(30 - line.size(), ' '));
    }
    return v;
}

TEST_F(PayBack, FormLayout) {
    EXPECT_EQ(d.text(3, 28, 24), "Loan Payback Comparisons");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(15, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
    EXPECT_EQ(d.attr(5, 23), kTitle);
    // The dashes even out the three prompts, 18 + 12, 20 + 10 and 29 + 1 characters before the
    // closing three, so that each is 33 wide and its field starts at column 43.
    EXPECT_EQ(d.text(7, 10, 33), "Enter Loan Amount " + dashes(12) + ">  ");
    EXPECT_EQ(d.text(9, 10, 33), "Enter Interest Rate " + dashes(10) + ">  ");
    EXPECT_EQ(d.text(11, 10, 33), "Enter Desired Payment Amount " + dashes(1) + ">  ");
    EXPECT_EQ(d.text(7, 43, 9), "        0");
    EXPECT_EQ(d.text(9, 43, 9), " 0.00   %");
    EXPECT_EQ(d.text(11, 43, 9), "        0");
    EXPECT_EQ(d.attr(7, 43), kBar);
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 43);
}

TEST_F(PayBack, LimitsWhileEditing) {
    d.type("100000000");
    EXPECT_EQ(d.cursor_row(), 7);  // above 99,999,999: refused
    d.press({CtrlY, screen::key::Home});
    // The leading zero makes nine characters of the largest amount allowed, so the field is full
    // and the cursor moves on without Enter.
    d.type("099999999");
    EXPECT_EQ(d.cursor_row(), 9);
    d.type("99.6");
    d.press(Enter);
    EXPECT_EQ(d.cursor_row(), 9);
    d.press({screen::key::Home, CtrlY});
    // Two decimals fill the field, so no Enter follows. With 99.6 refused above and 99.59 taken
    // here, the limit is pinned between the two.
    d.type("99.59");
    EXPECT_EQ(d.cursor_row(), 11);
    d.type("999999999");  // the payment has no limit
    EXPECT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
}

TEST_F(PayBack, ZeroValuesAreRefusedAndEditingResumesOnTheirField) {
    struct Case {
        const char *amount, *rate, *payment, *message;
        int row;
    };
    const Case cases[] = {
        {"0", "8", "100", "Invalid Loan Amount, must be greater than zero", 7},
        {"1000", "0", "100", "Invalid Interest amount, must be greater than zero", 9},
        {"1000", "8", "0", "Invalid Loan Payment Amount, must be greater than zero", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_EQ(d.cursor_row(), 7);
        // No answer follows the third value: the checks run before the amortization question is
        // asked. None of these values fills its field, so each one needs Enter.
        for (const char* v : {c.amount, c.rate, c.payment}) {
            d.press(CtrlY);
            d.type(v);
            d.press(Enter);
        }
        const std::string msg = c.message;
        EXPECT_EQ(d.text(12, centre(msg), static_cast<int>(msg.size())), msg);
        // Any wait for the message ends with this key; the form then returns with the values
        // typed, the amount set to the right in nine columns, as "     1000".
        d.press(' ');
        EXPECT_EQ(d.text(3, 28, 24), "Loan Payback Comparisons");
        EXPECT_EQ(d.text(7, 43, 9), std::string(9 - std::string(c.amount).size(), ' ') + c.amount);
        EXPECT_EQ(d.cursor_row(), c.row);
        EXPECT_EQ(d.cursor_col(), 43);
        while (d.cursor_row() > 7) d.press(screen::key::Up);
    }
    EXPECT_TRUE(progress_seen().empty());  // no search after a failed check
    EXPECT_FALSE(d.app().state.PERIOD_PMT.has_value());
}

// 100,000 at 10 % with 1,000 a month: 216 periods.
TEST_F(PayBack, PaybackFoundWithScheduleGivesFiguresAndSixOptions) {
    // One period's interest is 833.33, and ln 6 / ln(1 + 0.10 / 12) is about 215.9, which rounds
    // up to 216 payments.
    enter("100000", "10", "1000", 'Y');
    // One dot is added for every full 50 periods searched: 216 / 50 gives 4.
    EXPECT_EQ(progress_seen(), growing(4));
    EXPECT_EQ(d.text(3, 28, 24), "Loan Payback Comparisons");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(12, 75, 1), "╝");
    EXPECT_EQ(d.text(13, 5, 1), "╔");
    EXPECT_EQ(d.text(21, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 35, 9), "Loan Data");
    EXPECT_EQ(d.attr(5, 35), kTitle);
    EXPECT_EQ(d.text(14, 32, 15), "Payback Figures");
    EXPECT_EQ(d.attr(14, 32), kTitle);
    EXPECT_EQ(d.text(7, 10, 40), "Loan Amount " + dashes(9) + "> $ 100,000.00     ");
    EXPECT_EQ(d.text(8, 10, 34), "Interest Rate " + dashes(7) + ">   10.00 %  ");
    EXPECT_EQ(d.text(9, 10, 40), "Periodic Payment " + dashes(4) + "> $ 1,000.00       ");
    // The figures use the payment asked for: 216 * 1,000.00 = 216,000.00 in all, and less the
    // 100,000.00 borrowed, 116,000.00 of interest.
    EXPECT_EQ(d.text(16, 7, 68),
              "Estimated Total Paid $ 216,000.00     Using Pmts. of $ 1,000.00     ");
    EXPECT_EQ(d.text(18, 7, 38), "Total Interest Paid  $ 116,000.00     ");
    EXPECT_EQ(d.text(20, 7, 50), "Loan will be paid back in Approx. 216.00 Periods  ");
    EXPECT_EQ(d.row(22), std::string(80, ' '));  // the progress line is cleared
    expect_menu({{1, "Compare Terms"},
                 {17, "View Amort."},
                 {30, "Print Amort."},
                 {44, "Screen Print"},
                 {59, "Re-Calc"},
                 {69, "Main Menu"}});
    EXPECT_EQ(d.attr(23, 1), kBar);
    const auto& st = d.app().state;
    EXPECT_NEAR(*st.PERIOD_PMT, 999.8436978, 1e-6);  // for 216 periods, not the 1,000 asked
    EXPECT_EQ(st.FIRST_DTE.to_string(), "12/01/2026");
    ASSERT_TRUE(st.ARR_PTR.has_value());
    // One row for each period; cell counts from 0, so cell(0, 1) below is the date of the first
    // payment.
    ASSERT_EQ(st.ARR_PTR->size(), 216u);
    EXPECT_EQ(st.ARR_PTR->cell(0, 1), values::Value(*values::Date::from_ymd(2026, 12, 1)));
}

// The two payments lie on either side of 10,100, which is the loan plus one period's interest at 1
// %. 10,101 clears it at once; 10,099 falls short and counts as two whole payments, 2 * 10,099 =
// 20,198.
TEST_F(PayBack, ShortPaybacks) {
    struct Case {
        const char *payment, *total, *interest, *term;
    };
    const Case cases[] = {
        {"10101", "10,101.00     ", "101.00        ", "1.00"},
        {"10099", "20,198.00     ", "10,198.00     ", "2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payment);
        enter("10000", "12", c.payment, 'N');
        EXPECT_EQ(d.text(16, 30, 14), c.total);
        EXPECT_EQ(d.text(18, 30, 14), c.interest);
        const std::string term =
            std::string("Loan will be paid back in Approx. ") + c.term + " Periods  ";
        EXPECT_EQ(d.text(20, 7, static_cast<int>(term.size())), term);
        expect_menu(
            {{3, "Compare Terms"}, {24, "Screen Print"}, {46, "Re-Calc"}, {58, "Main Menu"}});
        choose(3);  // "Re-Calc"
    }
    // No dots for terms below 50.
    EXPECT_EQ(progress_seen(), growing(0));
}

// A payment of exactly one period's interest never pays back; nor does one
// that needs 625 periods count as a payback.
TEST_F(PayBack, PaybackOf600PeriodsOrMoreWarnsAndWithdrawsTheSchedule) {
    struct Case {
        const char *payment, *total;
        std::size_t dots, rows;
    };
    // At 1 % a period the interest on 100,000 is 1,000, so the first payment never lowers the
    // balance and the count ends at 660. With 1,002 the term is about 624.8, so 625, and 625 *
    // 1,002 = 626,250.
    const Case cases[] = {
        {"1000", "660,000.00    ", 13, 660},
        {"1002", "626,250.00    ", 12, 625},
    };
    const std::string w1 = "Loan Payback in Excess of 600 periods (50 Years)";
    const std::string w2 = "Periodic Payments Too Low for Accurate Payback Term";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payment);
        {
            // Each case is compared from its first line, so the lines of the case before must go.
            // The inner block frees the mutex before enter, as the watcher needs it during the
            // search.
            std::lock_guard lock(mu);
            progress.clear();
        }
        enter("100000", "12", c.payment, 'Y');
        EXPECT_EQ(progress_seen(), growing(static_cast<int>(c.dots)));
        EXPECT_EQ(d.text(16, 30, 14), c.total);
        EXPECT_EQ(d.text(18, centre(w1), 48), w1);
        EXPECT_EQ(d.text(20, centre(w2), 51), w2);
        EXPECT_TRUE(d.attrs_are(18, centre(w1), 18, centre(w1) + 47, kWarning));
        EXPECT_TRUE(d.attrs_are(20, centre(w2), 20, centre(w2) + 50, kWarning));
        // The cell just before the text keeps the normal colour, so the warning colour covers the
        // words alone.
        EXPECT_EQ(d.attr(18, centre(w1) - 1), kNormal);
        EXPECT_EQ(d.attr(23, 58), kNormal);  // MNORMAL again for the menu
        expect_menu(
            {{3, "Compare Terms"}, {24, "Screen Print"}, {46, "Re-Calc"}, {58, "Main Menu"}});
        // The schedule asked for is built all the same, and not offered.
        ASSERT_TRUE(d.app().state.ARR_PTR.has_value());
        EXPECT_EQ(d.app().state.ARR_PTR->size(), c.rows);
        choose(3);  // "Re-Calc"
    }
}

TEST_F(PayBack, CompareTermsThenTheScheduleIsStillViewedAndPrinted) {
    enter("100000", "10", "1000", 'Y');
    // A copy taken before the comparison window opens, to prove below that closing it restores
    // each character and colour.
    const screen::Screen before = d.screen();
    d.press(Enter);  // "Compare Terms"
    EXPECT_EQ(d.text(6, 9, 1), "╔");
    EXPECT_EQ(d.text(19, 71, 1), "╝");
    EXPECT_EQ(d.text(7, 28, 23), " Loan Comparison Table ");
    EXPECT_EQ(d.attr(7, 28), kChoice);
    // The viewer's rectangle, columns 10 to 70, as the table first shows in it.
    auto window = [this](int r) { return d.text(r, 10, 61); };
    EXPECT_EQ(window(10), "  Term (Yrs.)    Loan Amt.   10.00% Interest    Total Amount ");
    // 1 year and 30 years: the interest and the total.
    EXPECT_EQ(window(11).substr(0, 4), "   1");
    EXPECT_NE(window(11).find(" 5499.06 "), std::string::npos);
    EXPECT_NE(window(11).find(" 105499.06 "), std::string::npos);
    EXPECT_EQ(window(17).substr(0, 4), "  30");
    EXPECT_NE(window(17).find(" 215925.77 "), std::string::npos);
    EXPECT_NE(window(17).find(" 315925.77 "), std::string::npos);
    EXPECT_EQ(window(18), std::string(61, ' '));  // 7 rows only
    // To the last column: what the payment costs, and the difference.
    d.press({Right, Right, Right, Right, Right});
    // Five steps to the right reach the last column and scroll the first two out of the window.
    EXPECT_EQ(window(10), " 10.00% Interest    Total Amount  What You Paid    Difference");
    // The difference is reckoned with PERIOD_PMT rather than the 1,000 asked: 216 * 999.8436978 is
    // 215,966.24, and 315,925.77 less that gives the 99,959.53 of the 30-year row.
    EXPECT_EQ(window(11).substr(48), "   -110467.17");
    EXPECT_EQ(window(17).substr(48), "     99959.53");
    for (int r = 11; r <= 17; ++r) EXPECT_EQ(window(r).substr(33, 14), "     216000.00") << r;
    d.press(Esc);
    const screen::Screen after = d.screen();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(after.at(r, c).ch, before.at(r, c).ch) << r << "," << c;
            ASSERT_EQ(after.at(r, c).attr, before.at(r, c).attr) << r << "," << c;
        }

    choose(2);  // "View Amort."
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_EQ(d.text(10, 10, 10), "  Pmt. #  ");
    EXPECT_EQ(d.text(11, 10, 4), "   1");
    EXPECT_NE(d.row(11).find("12/01/2026"), std::string::npos);
    EXPECT_NE(d.row(11).find("100000.00"), std::string::npos);
    d.press(Esc);
    // Neither the comparison nor the viewer has replaced the schedule in ARR_PTR, which the
    // printing below relies on.
    ASSERT_EQ(d.app().state.ARR_PTR->size(), 216u);

    choose(3);  // "Print Amort."
    EXPECT_EQ(d.text(12, 56, 9), " WK1 file");
    d.press(Enter);  // " To File "
    d.type("payback");
    d.press(Enter);
    const auto& st = d.app().state;
    EXPECT_EQ(
        read_file(d.dir() / "PAYBACK.PRN"),
        writers::report_bytes(*st.ARR_PTR, kScheduleHeadings, "F", st.PRCODE1S, st.PRCODE1R, 0));
    EXPECT_EQ(d.attr(23, 1), kBar);  // CH2 is 1, from the destination menu
    choose(3);
    d.press({Down, Down, Enter});  // " WK1 file"
    d.type("payback");
    d.press(Enter);
    const std::string sheet = read_file(d.dir() / "PAYBACK.WK1");
    // write_wk1 gives a value that tests false on success. It writes under another name so that
    // the program's PAYBACK.WK1 stays as it was.
    ASSERT_FALSE(
        writers::write_wk1(*st.ARR_PTR, kScheduleHeadings, (d.dir() / "SAME.WK1").string()));
    EXPECT_EQ(sheet, read_file(d.dir() / "SAME.WK1"));
    // More than one byte for each of the 216 * 7 cells, so two files that match merely because
    // both are empty do not pass.
    EXPECT_GT(sheet.size(), 216u * 7u);
}

// The summary page: the loan data, the sentence under it, and the payback
// figures, or the two warnings for too long a payback.
TEST_F(PayBack, ScreenPrintWritesTheSummaryPageForBothOutcomes) {
    struct Case {
        const char *payment, *file;
        bool found;
    };
    // The second loan asks 999 against 1,000 of interest a period, so its count ends at 660 and
    // the page shows 660 * 999 = 659,340.
    const Case cases[] = {{"1000", "FOUND", true}, {"999", "TOOLONG", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        enter("100000", c.found ? "10" : "12", c.payment, 'N');
        choose(2);  // "Screen Print"
        EXPECT_EQ(d.text(13, 70, 1), "╝");
        EXPECT_EQ(d.text(12, 56, 9), "  Quit   ");  // no worksheet item
        d.press(Enter);
        d.type(c.file);
        d.press(Enter);

        testing_support::PrintedPage page;
        const std::string sentence = "Using the above data, Payback is estimated as follows";
        page.banner(3, 35, "Loan Data");
        page.at(7, 10, "Loan Amount -------> $ 100,000.00    ");
        page.at(8, 10,
                c.found ? "Interest Rate ----->   10.00 %" : "Interest Rate ----->   12.00 %");
        page.at(9, 10,
                std::string("Periodic Payment --> $ ") +
                    (c.found ? "1,000.00      " : "999.00        "));
        page.at(11, centre(sentence), sentence);
        page.banner(15, 32, "Payback Figures");
        if (c.found) {
            page.at(19, 7, "Estimated Total Paid $ 216,000.00     Using Pmts. of $ 1,000.00      ");
            page.at(21, 7, "Total Interest Paid $ 116,000.00    ");
            page.at(23, 7, "Loan will be paid back in Approx. 216.00 Periods ");
            page.at(26, 3,
                    "* All calculations are estimated with consideration to Arithmetic Rounding");
        } else {
            page.at(19, 7, "Estimated Total Paid $ 659,340.00     Using Pmts. of $ 999.00        ");
            page.at(21, 16, "Loan Payback in Excess of 600 periods (50 Years)");
            page.at(23, 14, "Periodic Payments Too Low for Accurate Payback Term");
        }
        // The whole file is compared, so a line too many or one out of place fails too.
        EXPECT_EQ(read_file(d.dir() / (std::string(c.file) + ".PRN")), page.ended());
        // Back in the menu, the bar on the destination item chosen (1).
        EXPECT_EQ(d.attr(23, 3), kBar);
        // The destination menu covered columns 50 to 70; blanks there show that it was taken off
        // the screen.
        EXPECT_EQ(d.text(8, 50, 21), std::string(21, ' '));
        choose(3);  // "Re-Calc"
    }
}

TEST_F(PayBack, ReCalcAsksTheQuestionAgainWithTheLastValues) {
    enter("100000", "10", "1000", 'Y');
    // End goes to the sixth item and Left to the fifth, which leaves CH2 at 5 for the check
    // further down.
    d.press({End, screen::key::Left, Enter});  // "Re-Calc"
    EXPECT_EQ(d.text(7, 43, 9), "   100000");
    EXPECT_EQ(d.text(9, 43, 5), "10.00");
    EXPECT_EQ(d.text(11, 43, 9), "     1000");
    EXPECT_EQ(d.cursor_row(), 7);
    // Three Enters accept the kept values unchanged.
    d.press({Enter, Enter, Enter});
    ASSERT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    d.press('N');
    expect_menu({{3, "Compare Terms"}, {24, "Screen Print"}, {46, "Re-Calc"}, {58, "Main Menu"}});
    // CH2 kept 5 from the menu before, which this one has not: its first item.
    EXPECT_EQ(d.attr(23, 3), kBar);
    EXPECT_EQ(d.app().state.ARR_PTR->size(), 216u);  // the last schedule stays
}

TEST_F(PayBack, EscInTheFormAndMainMenuOrEscInTheMenuReturnToTheMainMenu) {
    d.type("1234");
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
    // The main menu bar still stands on this item, so Enter alone opens it again. The 1234 typed
    // before Esc is gone.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 43, 9), "        0");  // a fresh visit
    enter("100000", "10", "1000", 'N');
    d.press(End);
    EXPECT_EQ(d.attr(23, 58), kBar);
    d.press(Enter);
    EXPECT_TRUE(on_main_menu());
    d.press(Enter);
    enter("100000", "10", "1000", 'Y');
    EXPECT_EQ(d.attr(23, 1), kBar);  // CH2 fresh at 1
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
    // Esc led back to the main menu without ending the program.
    EXPECT_FALSE(d.finished());
}

TEST_F(PayBack, F1InTheFormAndTheMenuNamesThisScreen) {
    d.press(screen::key::F1);
    d.type("5000");
    d.press(Enter);
    d.type("9");
    d.press(Enter);
    // Amount and rate are filled by now, so this F1 comes from the payment field, and the last one
    // below from the result menu.
    d.press(screen::key::F1);
    d.type("100");
    d.press(Enter);
    d.press('N');
    d.press(screen::key::F1);
    // Locked after the last key press, since the help callback takes the same mutex. The size is
    // asserted first, as the loop indexes three entries.
    std::lock_guard lock(mu);
    ASSERT_EQ(help.size(), 3u);
    const char* vars[] = {"pv_amt", "appl_pmts", "CH2"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(help[k].routine, "PB_COMP");
        EXPECT_EQ(help[k].var, vars[k]);
    }
}

}  // namespace
