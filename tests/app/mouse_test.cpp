// The mouse in the whole program, as a terminal reports it: clicks on menu items
// and fields, a right click as Esc, the wheel in the table viewer and in help,
// clicks that fall on nothing, and a run with mouse use off.
#include <gtest/gtest.h>

#include <string>

#include "app/run.h"
#include "screen/keys.h"
#include "shell/help_topics.h"
#include "support/driver.h"
#include "support/main_menu_layout.h"
#include "support/screen_look.h"
#include "values/number_format.h"

namespace {

using namespace testing_support::look;

namespace key = screen::key;
using screen::kMouseLeft;
using screen::kMouseMiddle;
using screen::kMouseRight;
using testing_support::Driver;
using testing_support::main_menu;

// The heading of the screen shown, on row 3.
std::string heading(const Driver& d) {
    return values::trim(d.row(3));
}

bool shows(const Driver& d, const std::string& text) {
    for (int r = 0; r < 25; ++r)
        if (d.row(r).find(text) != std::string::npos) return true;
    return false;
}

bool at_main_menu(const Driver& d) {
    const auto& m = main_menu();
    return d.text(m.row_of("BALANCEK"), m.col, m.width) == "  Balance Remaining  " &&
           d.text(m.quit_row(), m.col, m.width) == "     Quit Program    ";
}

int bar_row(const Driver& d) {
    for (int r : main_menu().rows())
        if (d.attr(r, main_menu().col) == kBar) return r;
    return -1;
}

// Rows of the main menu's items.
int balance_row() {
    return main_menu().row_of("BALANCEK");
}

// The payment form's fields: amount, rate, term, first payment date.
constexpr int kFieldCol = 40;
constexpr int kAmountRow = 7, kRateRow = 9, kTermRow = 11, kDateRow = 13;

TEST(Mouse, ProgramSwitchesReportingOnAtStartWhenTheConsoleHasAMouse) {
    Driver d;
    d.run_program();
    EXPECT_TRUE(d.console().mouse_reporting());
    EXPECT_TRUE(d.term().mouse_use());

    Driver without;
    without.console().set_has_mouse(false);
    without.run_program();
    EXPECT_FALSE(without.console().mouse_reporting());
    EXPECT_FALSE(without.click(balance_row(), 30));
}

// Each column of an item chooses it, the cells beside it and the rows between
// the items nothing.
TEST(Mouse, ALeftClickOnAMainMenuItemMovesTheBarThereAndChoosesIt) {
    struct Case {
        int row, col;
        const char* heading;  // empty: the menu stays as it was
    };
    const auto& m = main_menu();
    const int balance = balance_row();
    const Case cases[] = {
        {balance, m.col, "Balance After K Periods"},  // first column of "  Balance Remaining  "
        {balance, m.col + m.width - 1, "Balance After K Periods"},  // its last
        {m.row_of("L_COMP"), 37, "Loan Comparison Table"},
        {m.row_of("PAYMENT"), 30, "Loan Payment Calculation"},  // the item the bar is on
        {balance, m.col - 1, ""},                               // beside an item
        {balance, m.col + m.width, ""},
        {m.row(1) + 1, 35, ""},  // between two items
        {2, 10, ""},             // the header
        {24, 20, ""},            // the item's message line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        Driver d;
        d.run_program();
        const screen::Screen menu = d.screen();
        ASSERT_TRUE(d.click(c.row, c.col));
        if (*c.heading == '\0') {
            EXPECT_EQ(d.screen(), menu);
            EXPECT_EQ(d.app().state.CH, 1);
            continue;
        }
        EXPECT_EQ(heading(d), c.heading);
        // Back at the menu the bar stands on the clicked item.
        d.press(key::Esc);
        EXPECT_EQ(bar_row(d), c.row);
    }
}

TEST(Mouse, AMiddleClickAndTheWheelDoNothingInAMenu) {
    Driver d;
    d.run_program();
    const screen::Screen menu = d.screen();
    ASSERT_TRUE(d.click(balance_row(), 30, kMouseMiddle));
    ASSERT_TRUE(d.wheel(3, balance_row(), 30));
    ASSERT_TRUE(d.wheel(-1, balance_row(), 30));
    EXPECT_EQ(d.screen(), menu);
    // The keys go on as before.
    d.press(key::Down);
    EXPECT_EQ(bar_row(d), main_menu().row(2));
}

// A result menu: the payment without a schedule offers Screen Print (10),
// Re-Calc (39) and Main Menu (61) on row 23.
struct PaymentResult : ::testing::Test {
    Driver d;
    void SetUp() override {
        d.run_program();
        d.press(key::Enter);
        d.type("100000");
        d.press(key::Enter);
        d.type("8");
        d.press(key::Enter);
        d.type("360");
        d.press({key::Enter, key::Enter});
        d.press('N');
        ASSERT_EQ(d.text(23, 61, 9), "Main Menu");
    }
};

TEST_F(PaymentResult, ClicksOnItsItems) {
    ASSERT_TRUE(d.click(23, 45));  // "Re-Calc", its last column
    EXPECT_EQ(heading(d), "Loan Payment Calculation");
    EXPECT_EQ(d.text(kAmountRow, kFieldCol, 9), "   100000");
    d.press(key::PgDn);  // the form as it stands
    d.press('N');
    ASSERT_TRUE(d.click(23, 12));  // "Screen Print": the output options
    EXPECT_TRUE(shows(d, "Output Options"));
    ASSERT_TRUE(d.click(23, 61, kMouseRight));  // Esc leaves them
    EXPECT_FALSE(shows(d, "Output Options"));
    ASSERT_EQ(d.text(23, 61, 9), "Main Menu");
    ASSERT_TRUE(d.click(22, 61));  // above the item: nothing
    ASSERT_EQ(d.text(23, 61, 9), "Main Menu");
    ASSERT_TRUE(d.click(23, 61));
    EXPECT_TRUE(at_main_menu(d));
}

TEST_F(PaymentResult, ARightClickIsEsc) {
    ASSERT_TRUE(d.click(5, 5, kMouseRight));  // the result menu: back to the main menu
    EXPECT_TRUE(at_main_menu(d));
    d.press(key::Enter);
    ASSERT_TRUE(d.click(kAmountRow, kFieldCol, kMouseRight));  // the form: left
    EXPECT_TRUE(at_main_menu(d));
    EXPECT_EQ(bar_row(d), main_menu().row_of("PAYMENT"));
    ASSERT_TRUE(d.click(1, 1, kMouseRight));  // the main menu: Esc ends the program
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 0);
}

// The payment form, with the amount typed and not yet left.
struct PaymentForm : ::testing::Test {
    Driver d;
    void SetUp() override {
        d.run_program();
        d.press(key::Enter);
        ASSERT_EQ(heading(d), "Loan Payment Calculation");
    }
};

TEST_F(PaymentForm, AClickOnAFieldGoesThereStoringTheFieldLeft) {
    d.type("5000");
    ASSERT_TRUE(d.click(kTermRow, kFieldCol + 5));  // the term's last column
    EXPECT_EQ(d.cursor_row(), kTermRow);
    EXPECT_EQ(d.screen().cursor_col(), kFieldCol);
    EXPECT_EQ(d.text(kAmountRow, kFieldCol, 9), "     5000");
    d.type("120");
    ASSERT_TRUE(d.click(kRateRow, kFieldCol));  // back up, past no field
    EXPECT_EQ(d.cursor_row(), kRateRow);
    EXPECT_EQ(d.text(kTermRow, kFieldCol, 6), "120.00");
    d.type("6");
    ASSERT_TRUE(d.click(kDateRow, kFieldCol + 9));
    EXPECT_EQ(d.cursor_row(), kDateRow);
    // Clicks on a label, beside a field, on the current field: nothing.
    for (auto [row, col] : {std::pair{kRateRow, 20},
                            {kRateRow, kFieldCol + 5},
                            {kTermRow, kFieldCol - 1},
                            {kDateRow, kFieldCol + 3}}) {
        ASSERT_TRUE(d.click(row, col));
        EXPECT_EQ(d.cursor_row(), kDateRow) << row << "," << col;
        EXPECT_EQ(d.screen().cursor_col(), kFieldCol) << row << "," << col;
    }
    d.press(key::Enter);  // the form is done with what the clicks stored
    EXPECT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    d.press('N');
    EXPECT_NE(d.row(16).find("$ 55.51"), std::string::npos) << d.row(16);
}

TEST_F(PaymentForm, AClickIsRefusedWhereTheFieldsCheckRefusesLeavingIt) {
    d.type("999999999");  // typed full and refused: above the amount's limit
    ASSERT_EQ(d.cursor_row(), kAmountRow);
    ASSERT_TRUE(d.click(kTermRow, kFieldCol));
    EXPECT_EQ(d.cursor_row(), kAmountRow);
    EXPECT_EQ(d.text(kAmountRow, kFieldCol, 9), "999999999");
    // Up is refused the same way; a click after it still is.
    d.press(key::Up);
    ASSERT_TRUE(d.click(kRateRow, kFieldCol));
    EXPECT_EQ(d.cursor_row(), kAmountRow);
    d.press({key::Home, key::CtrlY});
    d.type("7500");
    ASSERT_TRUE(d.click(kTermRow, kFieldCol));
    EXPECT_EQ(d.cursor_row(), kTermRow);
    EXPECT_EQ(d.text(kAmountRow, kFieldCol, 9), "     7500");
}

// The viewer over the payment's schedule of 100,000 at 8 % over 360 periods,
// opened with a click on "View Amortization" (column 2).
struct Viewer : ::testing::Test {
    Driver d;
    void SetUp() override {
        d.run_program();
        d.press(key::Enter);
        d.fill({"100000", "8", "360"});
        d.press(key::Enter);
        d.press('Y');
        ASSERT_EQ(d.text(23, 2, 17), "View Amortization");
        ASSERT_TRUE(d.click(23, 5));
        ASSERT_EQ(d.text(7, 30, 20), " Amortization Table ");
        ASSERT_EQ(highlighted(), 11);
    }
    std::string pmt_at(int r) const { return values::trim(d.text(r, 10, 6)); }
    int highlighted() const {
        for (int r = 11; r <= 18; ++r)
            if (d.attr(r, 10) == kBar) return r;
        return -1;
    }
};

TEST_F(Viewer, TheWheelMovesIt) {
    ASSERT_TRUE(d.wheel(3));
    EXPECT_EQ(highlighted(), 14);
    ASSERT_TRUE(d.wheel(-1));
    EXPECT_EQ(highlighted(), 13);
    ASSERT_TRUE(d.wheel(10));  // down past the window's foot: the rows scroll
    EXPECT_EQ(highlighted(), 18);
    EXPECT_EQ(pmt_at(18), "13");
    ASSERT_TRUE(d.wheel(-20));  // up past the first row: it stays
    EXPECT_EQ(highlighted(), 11);
    EXPECT_EQ(pmt_at(11), "1");
    // A left click in the viewer does nothing; a right click leaves it.
    const screen::Screen viewer = d.screen();
    ASSERT_TRUE(d.click(14, 20));
    EXPECT_EQ(d.screen(), viewer);
    ASSERT_TRUE(d.click(14, 20, kMouseRight));
    EXPECT_EQ(d.text(23, 2, 17), "View Amortization");
}

// A fast wheel sends its steps together, several in one read: each is a row of
// the viewer all the same, even those that arrive while the window is redrawn.
TEST_F(Viewer, AFastWheelMovesItARowAStep) {
    ASSERT_TRUE(d.wheel_burst(3));
    EXPECT_EQ(highlighted(), 14);
    ASSERT_TRUE(d.wheel_burst(6));  // past the window's foot: the rows scroll
    EXPECT_EQ(highlighted(), 18);
    EXPECT_EQ(pmt_at(18), "10");
    ASSERT_TRUE(d.wheel_burst(-6));
    EXPECT_EQ(highlighted(), 12);
    EXPECT_EQ(pmt_at(12), "4");
}

TEST_F(PaymentForm, AFastWheelScrollsTheHelpTextALineAStep) {
    d.press(key::F1);
    const auto lines = testing_support::help_text("PAYMENT");
    ASSERT_GE(lines.size(), 20u);
    std::string fifth(lines[5]);
    fifth.resize(71, ' ');
    ASSERT_TRUE(d.wheel_burst(6));
    ASSERT_TRUE(d.wheel_burst(-1));
    EXPECT_EQ(d.text(6, 5, 71), fifth);
}

TEST_F(PaymentForm, TheWheelScrollsTheHelpTextAndARightClickClosesIt) {
    d.type("25");
    const screen::Screen form = d.screen();
    d.press(key::F1);
    const auto lines = testing_support::help_text("PAYMENT");
    ASSERT_GE(lines.size(), 17u);
    const auto line = [&](std::size_t k) {
        std::string want(lines[k]);
        want.resize(71, ' ');
        return want;
    };
    ASSERT_EQ(d.text(6, 5, 71), line(0));
    ASSERT_TRUE(d.wheel(2));
    EXPECT_EQ(d.text(6, 5, 71), line(2));
    EXPECT_EQ(d.text(20, 5, 71), line(16));
    // The highlighted line, which looks like the others, was kept within the
    // window: Down goes on from there and scrolls nothing.
    d.press(key::Down);
    EXPECT_EQ(d.text(6, 5, 71), line(2));
    ASSERT_TRUE(d.wheel(-5));  // no further than the first line
    EXPECT_EQ(d.text(6, 5, 71), line(0));
    d.press(key::End);  // nor further than the last
    const screen::Screen at_end = d.screen();
    ASSERT_TRUE(d.wheel(1));
    EXPECT_EQ(d.screen(), at_end);
    d.press(key::Home);
    const screen::Screen help = d.screen();
    ASSERT_TRUE(d.click(10, 10));  // a left click: nothing
    EXPECT_EQ(d.screen(), help);
    ASSERT_TRUE(d.click(10, 10, kMouseRight));
    EXPECT_FALSE(d.app().state.INHELP);
    EXPECT_EQ(d.screen(), form);
    d.type("0");
    d.press(key::Enter);
    EXPECT_EQ(d.text(kAmountRow, kFieldCol, 9), "      250");
}

// A menu's clicks belong to its own wait: over the main menu, the statistics
// window's "press any key" takes a left click on a hidden item as nothing.
TEST(Mouse, AHotKeysWaitDoesNotTakeTheClicksOfTheMenuUnderIt) {
    Driver d;
    d.run_program();
    const screen::Screen menu = d.screen();
    d.press(key::F10);
    const screen::Screen stats = d.screen();
    ASSERT_NE(stats, menu);
    // Where "Loan Comparison Table" is under the window.
    const int hidden = main_menu().row_of("L_COMP");
    ASSERT_TRUE(d.click(hidden, 30));
    EXPECT_EQ(d.screen(), stats);
    ASSERT_TRUE(d.click(hidden, 30, kMouseRight));  // a key: the window closes
    EXPECT_EQ(d.screen(), menu);
    EXPECT_EQ(d.app().state.CH, 1);
}

TEST(Mouse, TheEnvironmentSwitchesItOffByOffNoFalseOrZero) {
    for (const char* off : {"off", "OFF", "Off", "no", "false", "0"})
        EXPECT_FALSE(app::mouse_from_environment(off)) << off;
    for (const char* on : {"on", "", "1", "yes", "offline"})
        EXPECT_TRUE(app::mouse_from_environment(on)) << on;
    EXPECT_TRUE(app::mouse_from_environment(nullptr));
}

TEST(Mouse, OffTheProgramNeverSwitchesReportingOnAndTakesNoClick) {
    Driver d;
    d.run_program({.mouse = false});
    EXPECT_FALSE(d.term().mouse_use());
    EXPECT_FALSE(d.console().mouse_reporting());
    EXPECT_FALSE(d.click(balance_row(), 30));  // the terminal sends none
    d.press(key::Enter);
    EXPECT_FALSE(d.console().mouse_reporting());
    d.press(key::Esc);
    // A terminal that reports all the same: its clicks and wheel do nothing.
    d.console().set_mouse_reporting(true);
    const screen::Screen menu = d.screen();
    ASSERT_TRUE(d.click(balance_row(), 30));
    ASSERT_TRUE(d.click(balance_row(), 30, kMouseRight));
    ASSERT_TRUE(d.wheel(2));
    EXPECT_EQ(d.screen(), menu);
    EXPECT_FALSE(d.finished());
    d.press(key::Down);  // the keys as ever
    EXPECT_EQ(bar_row(d), main_menu().row(2));
}

}  // namespace

// Every calculator's form is left by a right click, as by Esc, wherever it falls.
TEST(Mouse, ARightClickLeavesEveryCalculatorsForm) {
    for (int item : main_menu().screen_rows()) {
        for (auto [row, col] : {std::pair{12, 40}, std::pair{7, 40}, std::pair{1, 1}}) {
            SCOPED_TRACE("menu row " + std::to_string(item) + ", click at " +
                         std::to_string(row) + "," + std::to_string(col));
            Driver d;
            d.run_program();
            ASSERT_TRUE(d.click(item, 30));
            ASSERT_FALSE(at_main_menu(d));
            ASSERT_TRUE(d.click(row, col, kMouseRight));
            EXPECT_TRUE(at_main_menu(d));
            EXPECT_EQ(bar_row(d), item);
        }
    }
}
