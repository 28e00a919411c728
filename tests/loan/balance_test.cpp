/*
 * Drives the whole program by key presses to the balance-after-K-payments form, then checks what
 * appears on screen, in the program's state and in the files it prints. Tests go through the form,
 * the amortization question and the results menu in that order, because each step needs the screen
 * left by the one before. The answer to the question decides whether a schedule exists and so
 * which menu follows. Expected texts are compared at fixed rows and columns, so moving a label or
 * field breaks them.
 */
#include "loan/balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "writers/report.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "support/screen_look.h"
#include "support/printed_page.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support::look;

using screen::key::Down;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::F5;
using screen::key::Right;
using testing_support::Driver;
using testing_support::read_file;

// The whole program, on "Balance Remaining"; F5 records the context it is
// called with.
void open_balance(Driver& d, std::vector<screen::HotKeyContext>* hotkeys = nullptr) {
    // The callback keeps this pointer, so the vector has to exist for as long as F5 may be
    // pressed. With null the key is still handled but nothing is recorded.
    d.run_menu_with("CHGPRNTR", [hotkeys](shell::App&, const screen::HotKeyContext& ctx) {
        if (hotkeys) hotkeys->push_back(ctx);
    });
    // The menu opens with its bar on the payment item; one Down reaches this screen's item.
    d.press({Down, Enter});
}

bool asking(const Driver& d) {
    return d.text(11, 26, 28) == "Calculate Amortization Table";
}

// Fills the four fields and answers the amortization question.
void enter(Driver& d, std::string_view amount, std::string_view rate, std::string_view term,
           std::string_view payments, char answer) {
    for (auto v : {amount, rate, term, payments}) {
        // The row before typing tells whether the field was left. "360" does not fill the
        // six-character term, so Enter is needed, while an Enter after a full field would skip the
        // next one. The asking() test covers the last field, where that Enter would go to the
        // question instead.
        const int row = d.screen().cursor_row();
        d.type(v);
        // A field typed full moves on by itself.
        if (d.screen().cursor_row() == row && !asking(d)) d.press(Enter);
    }
    // A fatal assertion returns only from this helper; the calling test runs on, so its later
    // checks may fail as well.
    ASSERT_TRUE(asking(d));
    d.press(answer);
}

// GoogleTest builds a new fixture for each test, so no field values, menu position or recorded hot
// keys pass from one test to the next.
struct Balance : ::testing::Test {
    Driver d;
    std::vector<screen::HotKeyContext> hotkeys;

    void SetUp() override { open_balance(d, &hotkeys); }

    // This member hides the free function of the same name, so the call in its body needs the
    // leading :: to reach it.
    void enter(std::string_view amount, std::string_view rate, std::string_view term,
               std::string_view payments, char answer) {
        ::enter(d, amount, rate, term, payments, answer);
    }

    bool on_main_menu() const { return d.on_main_menu("BALANCEK"); }
};

TEST_F(Balance, FormLayoutAndNoConfirmMode) {
    EXPECT_EQ(d.text(3, 28, 23), "Balance After K Periods");
    EXPECT_EQ(d.text(4, 5, 1), "╔");
    EXPECT_EQ(d.text(15, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 23, 33), "Enter Loan Calculation Data Below");
    EXPECT_EQ(d.attr(5, 23), kTitle);
    // Label and dashes always make 34 characters: 18 + 16 here, 20 + 14 for the rate. That puts
    // ">" in column 44 and, after two blanks, every field in column 47.
    EXPECT_EQ(d.text(7, 10, 46), "Enter Loan Amount " + dashes(16) + ">          0");
    EXPECT_EQ(d.text(9, 10, 45), "Enter Interest Rate " + dashes(14) + ">   0.00 % ");
    EXPECT_EQ(d.text(11, 10, 51), "Enter Term of Loan " + dashes(15) + ">    0.00 Periods");
    EXPECT_EQ(d.text(13, 10, 42), "Enter Number of Payments Applied " + dashes(1) + ">     0 ");
    EXPECT_EQ(d.text(14, 10, 50), std::string(50, ' '));  // no date field
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 47);
    EXPECT_EQ(d.attr(7, 47), kBar);
    EXPECT_EQ(d.app().state.FIRST_DTE.to_string(), "12/01/2026");

    // Every field, the last one too, is left by filling it; the context of a hot
    // key names the screen and the field.
    d.type("000100000");
    // Only digits are typed, since the decimal point keeps its place: four digits fill the rate as
    // 08.00, five the term as 360.00.
    d.type("0800");
    d.type("36000");
    EXPECT_EQ(d.cursor_row(), 13);
    d.press(F5);
    d.type("0012");
    EXPECT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    EXPECT_FALSE(d.app().term.settings().confirm);
    ASSERT_EQ(hotkeys.size(), 1u);
    EXPECT_EQ(hotkeys[0].routine, "BALANCEK");
    EXPECT_EQ(hotkeys[0].var, "appl_pmts");
}

TEST_F(Balance, BalanceAfterTwelvePaymentsWithTheSchedule) {
    // The payment screen's date does not carry over: the schedule starts on the
    // first of this month.
    d.app().state.FIRST_DTE = *values::Date::from_ymd(2027, 3, 15);
    enter("100000", "8", "360", "12", 'Y');
    EXPECT_EQ(d.text(3, 28, 23), "Balance After K Periods");
    EXPECT_EQ(d.text(12, 75, 1), "╝");
    EXPECT_EQ(d.text(21, 75, 1), "╝");
    EXPECT_EQ(d.text(5, 35, 9), "Loan Data");
    EXPECT_EQ(d.text(14, 32, 15), "Payment Figures");
    EXPECT_EQ(d.attr(14, 32), kTitle);
    // The amount as the picture gives it, blanks after it kept.
    EXPECT_EQ(d.text(7, 10, 45), "Loan Amount " + dashes(14) + "> $ 100,000.00     ");
    EXPECT_EQ(d.text(8, 10, 36), "Interest Rate " + dashes(12) + ">  8.00 % ");
    EXPECT_EQ(d.text(9, 10, 44), "Term of Loan " + dashes(13) + ">  360.00 Periods ");
    EXPECT_EQ(d.text(10, 10, 32), "Number of Payments made " + dashes(2) + ">  12 ");
    EXPECT_EQ(d.text(16, 6, 32), " Periodic Payment is  $ 733.76  ");
    EXPECT_EQ(d.text(18, 6, 62), " Principle Balance Remaining $ 99,164.64 After 12.00 Payments ");
    // The state holds the unrounded payment; only the screen shows 733.76. It is the level payment
    // for 360 periods at 8 / 12 percent each.
    EXPECT_NEAR(*d.app().state.PERIOD_PMT, 733.7645738793781, 1e-9);
    EXPECT_EQ(d.app().state.FIRST_DTE.to_string(), "12/01/2026");
    ASSERT_TRUE(d.app().state.ARR_PTR.has_value());
    // One row per period of the term, whatever number of payments was entered. Rows and columns
    // count from 0, so cell(0, 1) is the date of the first payment.
    ASSERT_EQ(d.app().state.ARR_PTR->size(), 360u);
    EXPECT_EQ(d.app().state.ARR_PTR->cell(0, 1),
              values::Value(*values::Date::from_ymd(2026, 12, 1)));

    const std::pair<int, const char*> items[] = {{3, "View Amortization"},
                                                 {22, "Print Amortization"},
                                                 {43, "Screen Print"},
                                                 {58, "Re-Calc"},
                                                 {68, "Main Menu"}};
    for (auto [col, text] : items)
        EXPECT_EQ(d.text(23, col, static_cast<int>(std::string(text).size())), text);
    EXPECT_EQ(d.attr(23, 3), kBar);
    EXPECT_EQ(d.attr(23, 22), kNormal);

    // The viewer has this screen's headings.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_NE(d.row(10).find("Pmt. #"), std::string::npos);
    EXPECT_NE(d.row(11).find("12/01/2026"), std::string::npos) << d.row(11);
    d.press(Esc);
    EXPECT_EQ(d.attr(23, 3), kBar);
}

// A count beyond the term is accepted. After 360 payments nothing is owed and no interest accrues,
// so payment 361 takes the balance to minus one payment, -733.76.
TEST(BalanceFigures, PaymentsMadeAreNotChecked) {
    struct Case {
        const char *rate, *payments, *balance;
    };
    // In the last case the balance grows by 99.5 / 12 percent a period; 1.0829 to the power 9999
    // is about 10^346, while a double ends near 1.8 * 10^308.
    const Case cases[] = {
        {"8", "0", "100,000.00 After 0.00 Payments"},
        {"8", "360", "0.00 After 360.00 Payments"},
        {"8", "361", "-733.76 After 361.00 Payments"},
        // Past the range of a double the balance shows as asterisks.
        {"99.5", "9999", "**,***,***,***.** After 9999.00 Payments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payments);
        // A new program for each case, so that typing starts in a form of zeros.
        Driver d;
        open_balance(d);
        enter(d, "100000", c.rate, "360", c.payments, 'N');
        const std::string want = "Principle Balance Remaining $ " + std::string(c.balance) + " ";
        EXPECT_EQ(d.text(18, 7, static_cast<int>(want.size())), want);
        EXPECT_EQ(d.text(10, 39, 5),
                  std::string(c.payments) + std::string(5 - std::string(c.payments).size(), ' '));
    }
}

TEST_F(Balance, ScreenPrintWritesTheSummaryPage) {
    // Without a schedule the menu has three items and starts on "Screen Print", so a plain Enter
    // chooses it.
    enter("100000", "8", "360", "12", 'N');
    EXPECT_EQ(d.text(23, 10, 12), "Screen Print");
    EXPECT_EQ(d.text(23, 39, 7), "Re-Calc");
    EXPECT_EQ(d.text(23, 61, 9), "Main Menu");
    d.press(Enter);  // "Screen Print"
    EXPECT_EQ(d.text(13, 70, 1), "╝");
    d.press(Enter);  // " To File "
    d.type("bal");
    d.press(Enter);

    // CR LF for every line advanced, blanks up to the column, FF CR at the end.
    testing_support::PrintedPage page;
    // The page has its own wording and spacing: "Made" is capitalised here but not on the screen,
    // and the data lines are two rows apart.
    page.banner(3, 35, "Loan Data");
    page.at(7, 10, "Loan Amount -------------> $ 100,000.00");
    page.at(9, 10, "Interest Rate ----------->   8.00 %");
    page.at(11, 10, "Term of Loan ------------>   360.00 Periods");
    page.at(13, 10, "Number of Payments Made ->   12");
    page.banner(15, 32, "Payment Figures");
    // The payment left-justified in its 14-character picture.
    page.at(19, 10, "Periodic Payment is ---------> $ 733.76        ");
    page.at(21, 10, "Principle Balance Remaining -> $ 99,164.64 After 12.00 Payments");
    EXPECT_EQ(read_file(d.dir() / "BAL.PRN"), page.ended());
    EXPECT_EQ(d.attr(23, 10), kBar);
}

TEST_F(Balance, PrintAmortizationWritesTheScheduleReport) {
    enter("5000", "6", "24", "3", 'Y');
    d.press({Right, Enter});  // "Print Amortization"
    EXPECT_EQ(d.text(12, 56, 9), " WK1 file");
    d.press(Enter);  // " To File "
    d.type("sched");
    d.press(Enter);
    const auto& st = d.app().state;
    ASSERT_TRUE(st.ARR_PTR.has_value());
    ASSERT_EQ(st.ARR_PTR->size(), 24u);
    const std::vector<std::string> headings(7, "");
    // The expected bytes come from the report writer itself, run on the schedule in the state.
    // This checks that the screen hands over the right arguments, not the report's format.
    EXPECT_EQ(read_file(d.dir() / "SCHED.PRN"),
              writers::report_bytes(*st.ARR_PTR, headings, "F", st.PRCODE1S, st.PRCODE1R, 0));
    EXPECT_EQ(d.text(18, 37, 8), "4,407.24");  // the results screen is back
}

TEST_F(Balance, ACheckFailureRestartsOnItsFieldAndReCalcKeepsTheValues) {
    d.type("5000");
    d.press(Enter);
    d.press(Enter);  // rate left at 0
    d.type("24");
    d.press(Enter);
    d.type("3");
    d.press(Enter);
    // The field itself accepts a zero rate. The check comes once the last field is left, before
    // the amortization question is asked.
    EXPECT_EQ(d.text(12, 15, 50), "Invalid Interest amount, must be greater than zero");
    d.press(' ');
    EXPECT_EQ(d.cursor_row(), 9);
    EXPECT_EQ(d.cursor_col(), 47);
    EXPECT_EQ(d.text(7, 47, 9), "     5000");
    d.type("6");
    // Three Enters leave the rate, term and payments; the last two still hold 24 and 3 from before
    // the failure.
    d.press({Enter, Enter, Enter});
    d.press('N');
    EXPECT_EQ(d.text(18, 37, 8), "4,407.24");
    d.press({Right, Enter});  // "Re-Calc"
    EXPECT_EQ(d.text(3, 28, 23), "Balance After K Periods");
    EXPECT_EQ(d.text(7, 47, 9), "     5000");
    EXPECT_EQ(d.text(9, 47, 5), " 6.00");
    EXPECT_EQ(d.text(11, 47, 6), " 24.00");
    EXPECT_EQ(d.text(13, 47, 4), "   3");
    // Unlike a failed check, "Re-Calc" starts on the first field.
    EXPECT_EQ(d.cursor_row(), 7);
}

TEST_F(Balance, EscAndMainMenuLeaveAndTheNextVisitStartsAtZero) {
    d.type("1234");
    d.press(Esc);
    EXPECT_TRUE(on_main_menu());
    // The menu bar is still on this item, so Enter alone opens the form again.
    d.press(Enter);
    EXPECT_EQ(d.text(7, 47, 9), "        0");
    enter("100000", "8", "360", "12", 'Y');
    // End goes to the last item, "Main Menu".
    d.press(screen::key::End);
    EXPECT_EQ(d.attr(23, 68), kBar);
    d.press(Enter);
    EXPECT_TRUE(on_main_menu());
    d.press(Enter);
    EXPECT_EQ(d.text(7, 47, 9), "        0");
    EXPECT_EQ(d.text(13, 47, 4), "   0");
}

}  // namespace
