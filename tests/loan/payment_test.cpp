#include "loan/payment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/report.h"
#include "screen/keys.h"
#include "shell/toolkit.h"
#include "support/driver.h"
#include "support/screen_dump.h"
#include "support/screen_look.h"
#include "support/printed_page.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support::look;

using screen::key::CtrlY;
using screen::key::Down;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::F5;
using screen::key::Right;
using testing_support::Driver;

const std::vector<std::string> kHeadings{"Pmt. #",        "  Date",           "    Balance",
                                         "    Principle", "  Curr. Interest", "  Accrued Int.",
                                         "  End Balance"};

using testing_support::read_file;

// The whole program with the real payment screen behind the first item; F5
// records what it is told and waits for a key, as a pop-up would.
struct Payment : ::testing::Test {
    Driver d;
    std::vector<screen::HotKeyContext> hotkeys;

    void SetUp() override {
        d.run_menu_with("CHGPRNTR", testing_support::recording_action(hotkeys, true));
        d.press(Enter);  // " Payment Information "
    }

    // Fills the four fields (an empty text leaves a field as it is) and answers
    // the amortization question.
    void enter(std::string_view amount, std::string_view rate, std::string_view term, char answer,
               std::string_view date = {}) {
        d.fill({amount, rate, term});
        d.type(date);
        d.press(Enter);
        ASSERT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
        d.press(answer);
    }

    bool on_main_menu() const { return d.on_main_menu("PAYMENT"); }
};

TEST_F(Payment, FormLayout) {
    EXPECT_EQ(d.text(3, 28, 24), "Loan Payment Calculation");
    EXPECT_EQ(d.text(1, 0, 10), "12/22/2026");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(4, 75, 1), "╗");
    EXPECT_EQ(d.text(15, 5, 1), "╚");
    EXPECT_EQ(d.text(15, 75, 1), "╝");
    EXPECT_EQ(d.text(16, 5, 1), " ");
    EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
    EXPECT_EQ(d.attr(5, 23), kTitle);
    EXPECT_EQ(d.attr(5, 22), kNormal);
    EXPECT_EQ(d.attr(5, 56), kNormal);
    EXPECT_EQ(d.text(7, 10, 30), "Enter Loan Amount " + dashes(9) + ">  ");
    EXPECT_EQ(d.text(9, 10, 30), "Enter Interest Rate " + dashes(7) + ">  ");
    EXPECT_EQ(d.text(11, 10, 30), "Enter Term of Loan " + dashes(8) + ">  ");
    EXPECT_EQ(d.text(13, 10, 30), "Enter First Payment Date " + dashes(2) + ">  ");
    // Each field one column after its label's last character, at column 40.
    EXPECT_EQ(d.text(7, 40, 9), "        0");
    EXPECT_EQ(d.text(9, 40, 7), " 0.00 %");
    EXPECT_EQ(d.text(11, 40, 15), "  0.00  Periods");
    EXPECT_EQ(d.text(13, 40, 10), "12/01/2026");
    EXPECT_EQ(d.attr(7, 40), kBar);  // the field being edited
    EXPECT_EQ(d.attr(7, 39), kNormal);
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 40);
    EXPECT_EQ(d.app().state.FIRST_DTE.to_string(), "12/01/2026");
}

TEST_F(Payment, ScheduleAnswerYesGivesFiguresAndFiveOptions) {
    enter("100000", "8", "360", 'Y');
    EXPECT_EQ(d.text(3, 28, 24), "Loan Payment Calculation");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(12, 75, 1), "╝");
    EXPECT_EQ(d.text(13, 5, 1), "╔");
    EXPECT_EQ(d.text(21, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 35, 9), "Loan Data");
    EXPECT_EQ(d.attr(5, 35), kTitle);
    EXPECT_EQ(d.text(14, 32, 15), "Payment Figures");
    EXPECT_EQ(d.attr(14, 32), kTitle);
    EXPECT_EQ(d.text(7, 10, 36), "Loan Amount " + dashes(9) + "> $ 100,000.00 ");
    EXPECT_EQ(d.text(8, 10, 32), "Interest Rate " + dashes(7) + ">   8.00 % ");
    EXPECT_EQ(d.text(9, 10, 40), "Term of Loan " + dashes(8) + ">   360.00 Periods ");
    EXPECT_EQ(d.text(10, 10, 36), "First Payment Date " + dashes(2) + ">   12/01/2026 ");
    EXPECT_EQ(d.text(16, 10, 31), "Periodic Payment " + dashes(3) + "> $ 733.76 ");
    EXPECT_EQ(d.text(18, 10, 35), "Interest Paid " + dashes(6) + "> $ 164,155.25 ");
    EXPECT_EQ(d.text(20, 10, 35), "Total Amount Paid " + dashes(2) + "> $ 264,155.25 ");
    // Rows 22 and 24 were cleared with the rest.
    EXPECT_EQ(d.row(22), std::string(80, ' '));
    EXPECT_EQ(d.row(24), std::string(80, ' '));
    const std::pair<int, const char*> items[] = {{2, "View Amortization"},
                                                 {22, "Print Amortization"},
                                                 {43, "Screen Print"},
                                                 {58, "Re-Calc"},
                                                 {69, "Main Menu"}};
    for (auto [col, text] : items)
        EXPECT_EQ(d.text(23, col, static_cast<int>(std::string(text).size())), text);
    EXPECT_EQ(d.text(23, 0, 2), "  ");
    EXPECT_EQ(d.attr(23, 2), kBar);
    EXPECT_EQ(d.attr(23, 22), kNormal);
    // And every other cell as it always was.
    EXPECT_TRUE(testing_support::matches_screen(d.screen(), "payment_results"));
    ASSERT_TRUE(d.app().state.PERIOD_PMT.has_value());
    EXPECT_NEAR(*d.app().state.PERIOD_PMT, 733.7645738793781, 1e-9);
    ASSERT_TRUE(d.app().state.ARR_PTR.has_value());
    EXPECT_EQ(d.app().state.ARR_PTR->size(), 360u);
}

TEST_F(Payment, AnswerNoGivesThreeOptionsAndReCalcIsTheSecond) {
    enter("100000", "8", "360", 'N');
    EXPECT_FALSE(d.app().state.ARR_PTR.has_value());
    EXPECT_EQ(d.text(16, 10, 31), "Periodic Payment " + dashes(3) + "> $ 733.76 ");
    EXPECT_EQ(d.text(23, 10, 12), "Screen Print");
    EXPECT_EQ(d.text(23, 39, 7), "Re-Calc");
    EXPECT_EQ(d.text(23, 61, 9), "Main Menu");
    EXPECT_EQ(d.text(23, 2, 8), "        ");
    EXPECT_EQ(d.attr(23, 10), kBar);
    d.press({Right, Enter});
    // The form again, with the values last entered.
    EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
    EXPECT_EQ(d.text(7, 40, 9), "   100000");
    EXPECT_EQ(d.text(9, 40, 5), " 8.00");
    EXPECT_EQ(d.text(11, 40, 6), "360.00");
    EXPECT_EQ(d.text(13, 40, 10), "12/01/2026");
    EXPECT_EQ(d.cursor_row(), 7);
}

TEST_F(Payment, ReCalcKeepsAnEnteredDateAndABlankedDateBecomesTheFirstOfTheMonth) {
    enter("5000", "6", "24", 'Y', "03152027");
    EXPECT_EQ(d.text(10, 35, 10), "03/15/2027");
    EXPECT_EQ(d.app().state.ARR_PTR->cell(0, 1),
              values::Value(*values::Date::from_ymd(2027, 3, 15)));
    d.press({Right, Right, Right, Enter});  // "Re-Calc"
    EXPECT_EQ(d.text(7, 40, 9), "     5000");
    EXPECT_EQ(d.text(9, 40, 5), " 6.00");
    EXPECT_EQ(d.text(11, 40, 6), " 24.00");
    EXPECT_EQ(d.text(13, 40, 10), "03/15/2027");
    d.press({Enter, Enter, Enter});
    ASSERT_EQ(d.cursor_row(), 13);
    d.press(CtrlY);
    EXPECT_EQ(d.text(13, 40, 10), "  /  /    ");
    d.press(Enter);
    d.press('Y');
    EXPECT_EQ(d.text(10, 35, 10), "12/01/2026");
    EXPECT_EQ(d.app().state.FIRST_DTE.to_string(), "12/01/2026");
}

TEST_F(Payment, ConfirmModeOnlyForTheDateField) {
    // A full amount leaves its field by itself...
    d.type("010000000");
    EXPECT_EQ(d.cursor_row(), 9);
    EXPECT_EQ(d.cursor_col(), 40);
    // ...and so do a full rate and term.
    d.type("1050");
    EXPECT_EQ(d.cursor_row(), 11);
    d.type("12000");
    EXPECT_EQ(d.cursor_row(), 13);
    // A full date waits for Enter.
    d.type("07042027");
    EXPECT_EQ(d.cursor_row(), 13);
    EXPECT_EQ(d.text(13, 40, 10), "07/04/2027");
    EXPECT_FALSE(d.finished());
    d.press(Enter);
    EXPECT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    d.press('N');
    EXPECT_EQ(d.text(7, 10, 39), "Loan Amount " + dashes(9) + "> $ 10,000,000.00 ");
    EXPECT_EQ(d.text(8, 35, 8), "10.50 % ");
    EXPECT_EQ(d.text(9, 35, 15), "120.00 Periods ");
    EXPECT_EQ(d.text(10, 35, 10), "07/04/2027");
    // Confirm mode ended with the form.
    EXPECT_FALSE(d.app().term.settings().confirm);
}

// Values beyond a field's limit keep the cursor in the field; the largest
// allowed value moves on.
TEST_F(Payment, LimitsWhileEditing) {
    d.type("100000000");  // typed full, refused
    EXPECT_EQ(d.cursor_row(), 7);
    d.press(CtrlY);
    d.press(screen::key::Home);
    d.type("099999999");
    EXPECT_EQ(d.cursor_row(), 9);

    const char* refused_rates[] = {"99.6", "99.99"};
    for (const char* v : refused_rates) {
        d.type(v);
        d.press(Enter);
        EXPECT_EQ(d.cursor_row(), 9) << v;
        d.press(screen::key::Home);
        d.press(CtrlY);
    }
    d.type("99.59");
    EXPECT_EQ(d.cursor_row(), 11);

    d.type("901");
    d.press(Enter);
    EXPECT_EQ(d.cursor_row(), 11);
    d.press(screen::key::Home);
    d.press(CtrlY);
    d.type("900.99");
    EXPECT_EQ(d.cursor_row(), 13);
    d.press(Enter);
    d.press('N');
    EXPECT_EQ(d.text(7, 35, 13), "99,999,999.00");
    EXPECT_EQ(d.text(8, 35, 7), "99.59 %");
    EXPECT_EQ(d.text(9, 35, 14), "900.99 Periods");
}

TEST_F(Payment, ZeroValuesAreRefusedAfterTheFormAndEditingResumesOnTheirField) {
    struct Case {
        const char *amount, *rate, *term, *message;
        int row;
    };
    const Case cases[] = {
        {"0", "8", "12", "Invalid Loan Amount, must be greater than zero", 7},
        {"1000", "0", "12", "Invalid Interest amount, must be greater than zero", 9},
        {"1000", "8", "0", "Invalid Loan Term, must be greater than zero", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // From a fresh form each time: the amount field, all values blanked.
        ASSERT_EQ(d.cursor_row(), 7);
        for (const char* v : {c.amount, c.rate, c.term}) {
            d.press(CtrlY);
            d.type(v);
            d.press(Enter);
        }
        d.press(Enter);  // the date field ends the form
        const std::string msg = c.message;
        const int col = (80 - static_cast<int>(msg.size())) / 2;
        EXPECT_EQ(d.text(12, col, static_cast<int>(msg.size())), msg);
        EXPECT_EQ(d.text(14, 24, 32), " Press any key to continue . . .");
        EXPECT_TRUE(d.app().state.PERIOD_PMT == std::nullopt);
        d.press(' ');
        // The form is back with the values as entered, heading and box kept.
        EXPECT_EQ(d.text(3, 28, 24), "Loan Payment Calculation");
        EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
        EXPECT_EQ(d.text(12, col, 5), std::string(5, ' '));
        EXPECT_EQ(d.text(7, 40, 9), std::string(9 - std::string(c.amount).size(), ' ') + c.amount);
        EXPECT_EQ(d.cursor_row(), c.row);
        EXPECT_EQ(d.cursor_col(), 40);
        EXPECT_EQ(d.attr(c.row, 40), kBar);
        // Back to the amount for the next case.
        while (d.cursor_row() > 7) d.press(screen::key::Up);
    }
    // The failing value, put right, passes.
    d.press({Enter, Enter});
    d.press(CtrlY);
    d.type("6");
    d.press({Enter, Enter});
    d.press('N');
    EXPECT_EQ(d.text(9, 10, 38), "Term of Loan " + dashes(8) + ">   6.00 Periods ");
}

TEST_F(Payment, FractionalTermIsUsedUnchanged) {
    enter("1000", "12", "12.5", 'Y');
    EXPECT_EQ(d.text(9, 35, 14), "12.50 Periods ");
    EXPECT_EQ(d.text(16, 34, 6), "85.50 ");
    EXPECT_EQ(d.text(18, 34, 6), "68.79 ");
    EXPECT_EQ(d.text(20, 34, 9), "1,068.79 ");
    EXPECT_NEAR(*d.app().state.PERIOD_PMT, 85.50295921073277, 1e-9);
}

TEST_F(Payment, EscInTheFormReturnsToTheMainMenu) {
    d.type("1234");
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(d.app().state.CH, 1);
    EXPECT_FALSE(d.app().term.settings().confirm);
}

TEST_F(Payment, MainMenuAndEscInTheResultMenuReturnToTheMainMenu) {
    enter("100000", "8", "360", 'Y', "03152027");
    d.press(screen::key::End);
    EXPECT_EQ(d.attr(23, 69), kBar);
    d.press(Enter);
    EXPECT_TRUE(on_main_menu());
    // A second visit starts afresh (the date too), then Esc in the menu.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 40, 9), "        0");
    EXPECT_EQ(d.text(13, 40, 10), "12/01/2026");
    enter("2000", "5", "10", 'N');
    EXPECT_EQ(d.attr(23, 10), kBar);  // CH2 fresh at 1
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
}

TEST_F(Payment, ViewAmortizationOpensTheViewerAndPutsTheScreenBack) {
    enter("100000", "8", "360", 'Y');
    const screen::Screen before = d.screen();
    d.press(Enter);
    EXPECT_EQ(d.text(6, 9, 1), "╔");
    EXPECT_EQ(d.text(19, 71, 1), "╝");
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_EQ(d.attr(7, 30), kChoice);
    EXPECT_EQ(d.text(10, 10, 6), "Pmt. #");
    EXPECT_NE(d.row(10).find("  Date"), std::string::npos);
    EXPECT_NE(d.row(10).find("    Balance"), std::string::npos);
    EXPECT_EQ(d.attr(20, 12), shell::kShadowAttr);
    d.press(Esc);
    const screen::Screen after = d.screen();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(after.at(r, c).ch, before.at(r, c).ch) << r << "," << c;
            ASSERT_EQ(after.at(r, c).attr, before.at(r, c).attr) << r << "," << c;
        }
    // Back in the result menu, on the item chosen.
    EXPECT_EQ(d.attr(23, 2), kBar);
    d.press(Right);
    EXPECT_EQ(d.attr(23, 22), kBar);
}

TEST_F(Payment, ScreenPrintToAFileWritesTheSummaryPage) {
    enter("100000", "8", "360", 'N');
    d.press(Enter);  // "Screen Print"
    EXPECT_EQ(d.text(8, 50, 1), "╔");
    EXPECT_EQ(d.text(13, 70, 1), "╝");
    EXPECT_EQ(d.text(8, 52, 16), " Output Options ");
    EXPECT_EQ(d.text(10, 56, 9), " To File ");
    EXPECT_EQ(d.text(11, 56, 9), " Printer ");
    EXPECT_EQ(d.text(12, 56, 9), "  Quit   ");
    EXPECT_EQ(d.text(14, 50, 21), std::string(20, ' ') + " ");  // no worksheet item
    d.press(Enter);
    EXPECT_EQ(d.text(11, 25, 17), "Enter Filename : ");
    d.type("summary");
    d.press(Enter);
    ASSERT_TRUE(std::filesystem::exists(d.dir() / "SUMMARY.PRN"));

    // The page: CR LF for every line advanced, blanks up to the column, the
    // amounts as on the screen (left-justified by "@B", so blanks follow them up
    // to the picture's 17 characters), FF CR at the end.
    testing_support::PrintedPage page;
    auto amount = [](std::string s) { return s + std::string(17 - s.size(), ' '); };
    page.banner(3, 35, "Loan Data");
    page.at(7, 10, "Loan Amount ---------> $ " + amount("100,000.00"));
    page.at(9, 10, "Interest Rate ------->   8.00 %");
    page.at(11, 10, "Term of Loan -------->   360.00 Periods");
    page.at(13, 10, "First Payment Date -->   12/01/2026");
    page.banner(15, 32, "Payment Figures");
    page.at(19, 10, "Periodic Payment ---> $ " + amount("733.76"));
    page.at(21, 10, "Interest Paid ------> $ " + amount("164,155.25"));
    page.at(23, 10, "Total Amount Paid --> $ " + amount("264,155.25"));
    EXPECT_EQ(read_file(d.dir() / "SUMMARY.PRN"), page.ended());
    EXPECT_EQ(d.app().state.FDEST, 'F');
    // The results screen is back; the menu's bar on the destination item chosen.
    EXPECT_EQ(d.text(16, 10, 31), "Periodic Payment " + dashes(3) + "> $ 733.76 ");
    EXPECT_EQ(d.attr(23, 10), kBar);
    EXPECT_EQ(d.text(8, 50, 21), std::string(21, ' '));  // the destination box is gone
}

TEST_F(Payment, PrintAmortizationToATextFileAndToAWorksheet) {
    enter("100000", "8", "360", 'Y');
    d.press({Right, Enter});  // "Print Amortization"
    EXPECT_EQ(d.text(15, 70, 1), "╝");
    EXPECT_EQ(d.text(12, 56, 9), " WK1 file");
    EXPECT_EQ(d.text(13, 56, 9), "  Quit   ");
    d.press(Enter);  // " To File "
    d.type("sched");
    d.press(Enter);
    const auto& st = d.app().state;
    ASSERT_TRUE(st.ARR_PTR.has_value());
    const std::string report = read_file(d.dir() / "SCHED.PRN");
    EXPECT_FALSE(report.empty());
    EXPECT_EQ(report,
              writers::report_bytes(*st.ARR_PTR, kHeadings, "F", st.PRCODE1S, st.PRCODE1R, 0));
    EXPECT_EQ(d.text(16, 10, 31), "Periodic Payment " + dashes(3) + "> $ 733.76 ");
    EXPECT_FALSE(st.SHOWK1);  // set back before the menu

    // CH2 came back as 1 from the destination menu: the bar is on "View
    // Amortization"; move to "Print Amortization" again.
    EXPECT_EQ(d.attr(23, 2), kBar);
    d.press({Right, Enter});
    d.press({Down, Down, Enter});  // " WK1 file"
    d.type("sched");
    d.press(Enter);
    const std::string wk1 = read_file(d.dir() / "SCHED.WK1");
    ASSERT_GE(wk1.size(), 6u);
    EXPECT_EQ(wk1.substr(0, 6), std::string("\x00\x00\x02\x00\x06\x04", 6));
    EXPECT_EQ(d.attr(23, 43), kBar);  // item 3 of the destination menu
}

TEST_F(Payment, HotKeysInTheFormSeeTheRoutineAndFieldAndTheFormCarriesOn) {
    d.type("5000");
    d.press(F5);
    EXPECT_EQ(d.text(10, 10, 12), "PRINTER LIST");
    d.press(' ');
    EXPECT_EQ(d.text(10, 10, 12), std::string(12, ' '));
    EXPECT_EQ(d.cursor_row(), 7);
    d.press(Enter);
    d.press(F5);
    d.press(' ');
    EXPECT_EQ(d.cursor_row(), 9);
    d.type("7");
    d.press(Enter);
    d.press(F5);
    d.press(' ');
    d.type("48");
    d.press(Enter);
    d.press(F5);
    d.press(' ');
    EXPECT_EQ(d.cursor_row(), 13);
    d.press(Enter);
    d.press('N');
    // A hot key in the result menu sees the menu variable.
    d.press(F5);
    d.press(' ');
    ASSERT_EQ(hotkeys.size(), 5u);
    const char* vars[] = {"pv_amt", "int_rate", "term", "first_dte", "CH2"};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(hotkeys[k].routine, "PAYMENT") << k;
        EXPECT_EQ(hotkeys[k].var, vars[k]);
    }
    EXPECT_EQ(d.text(7, 35, 8), "5,000.00");
    EXPECT_EQ(d.text(8, 35, 6), "7.00 %");
    EXPECT_EQ(d.text(9, 35, 14), "48.00 Periods ");
}

// The field goes on with the edit it had when the hot key came: what was typed
// stays, and so does the cursor after it.
TEST_F(Payment, HotKeyKeepsTheEditOfTheField) {
    d.type("5000");
    d.press(F5);
    d.press(' ');
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 44);
    d.type("0");
    EXPECT_EQ(d.text(7, 40, 9), "50000    ");
    d.press(Enter);
    EXPECT_EQ(d.cursor_row(), 9);
    EXPECT_EQ(d.text(7, 40, 9), "    50000");
}

}  // namespace
