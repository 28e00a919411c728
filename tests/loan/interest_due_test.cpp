// The interest-due calculator on F2, over the main menu and the payment form,
// through the whole program.
#include "loan/interest_due.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/keys.h"
#include "support/driver.h"
#include "support/screen_look.h"

namespace {

using namespace testing_support::look;

namespace key = screen::key;
using testing_support::Driver;

// The program at its main menu; today is 12/22/2026, a Tuesday.
struct InterestDue : ::testing::Test {
    Driver d;
    void SetUp() override { d.run_program(); }

    // One pass: each value typed over its field (an empty text keeps the field
    // as it is), then the compounding chosen by its letter.
    void pass(std::string_view start, std::string_view end, std::string_view days,
              std::string_view amount, std::string_view rate, std::string_view year,
              char compounding) {
        d.fill({start, end, days, amount, rate, year});
        ASSERT_EQ(d.screen().cursor_row(), 13) << "the compounding menu";
        d.press(compounding);
    }

    std::string interest() const { return d.text(16, 39, 13); }
    std::string future() const { return d.text(17, 39, 13); }
};

TEST_F(InterestDue, WindowFieldsAndStartValues) {
    d.press(key::F2);
    EXPECT_EQ(d.text(5, 15, 1), "╔");
    EXPECT_EQ(d.text(20, 70, 1), "╝");
    EXPECT_EQ(d.text(5, 30, 23), "  Interest Calculator  ");
    EXPECT_EQ(d.text(20, 38, 13), " ESC to Quit ");
    // Labels at column 24, each field one column after its label.
    EXPECT_EQ(d.text(7, 24, 27), "Starting Date :  12/22/2026");
    EXPECT_EQ(d.text(8, 24, 25), "Ending Date :  12/22/2026");
    EXPECT_EQ(d.text(9, 24, 22), "Number of Days :     0");
    EXPECT_EQ(d.text(10, 24, 25), "Amount : $           0.00");
    EXPECT_EQ(d.text(11, 24, 23), "Rate :    1.00       % ");
    EXPECT_EQ(d.text(12, 24, 20), "Days per Year :  360");
    EXPECT_EQ(d.text(13, 24, 43), "Compound :   Simple    Annually    Monthly ");
    // The field being edited in W+/R, the others in GR+/B, the labels in MNORMAL.
    EXPECT_EQ(d.attr(7, 41), kBar);
    EXPECT_TRUE(d.attrs_are(8, 39, 8, 48, kNormal));
    EXPECT_TRUE(d.attrs_are(10, 36, 10, 48, kNormal));
    EXPECT_EQ(d.screen().cursor_row(), 7);
    EXPECT_EQ(d.screen().cursor_col(), 41);
    // The window's shadow: two rows below and two columns to the right.
    EXPECT_EQ(d.attr(22, 20), 0x08);
    EXPECT_EQ(d.attr(10, 72), 0x08);
    EXPECT_EQ(d.attr(10, 73), kNormal);
    // Six decimals while it is open, no fixed display.
    EXPECT_FALSE(d.term().settings().fixed);
    EXPECT_EQ(d.term().settings().decimals, 6);
}

TEST_F(InterestDue, AYearOfDatesCountsItsDaysAndNamesItsWeekdays) {
    d.press(key::F2);
    pass("01012024", "12312024", "0", "1000", "10", "360", 'S');
    EXPECT_EQ(d.text(7, 52, 6), "Monday");
    EXPECT_EQ(d.text(8, 52, 7), "Tuesday");
    EXPECT_EQ(d.text(9, 24, 22), "Number of Days :   365");
    EXPECT_EQ(d.attr(9, 42), kNormal);
    // 365 days of a 360-day year at 10 % simple interest.
    EXPECT_EQ(d.text(16, 24, 28), "Interest Due :        101.39");
    EXPECT_EQ(d.text(17, 24, 28), "Future Value :      1,101.39");
    std::string line;
    for (int c = 16; c <= 69; ++c) line += "═";
    EXPECT_EQ(d.text(14, 16, 54), line);
    EXPECT_EQ(d.text(20, 30, 32), " Press any key to continue . . .");
    // The next pass keeps every value, the days worked out included.
    d.press('x');
    EXPECT_EQ(d.text(20, 38, 13), " ESC to Quit ");
    EXPECT_EQ(d.text(9, 42, 4), " 365");
    EXPECT_EQ(d.text(10, 36, 13), "     1,000.00");
    EXPECT_EQ(d.text(16, 24, 28), std::string(28, ' '));
}

TEST_F(InterestDue, OneYearInTheThreeCompoundingsAndAYearOfNoDays) {
    d.press(key::F2);
    pass("", "", "360", "1000", "10", "360", 'S');
    EXPECT_EQ(interest(), "       100.00");
    EXPECT_EQ(future(), "     1,100.00");
    d.press('x');
    d.press(key::PgDn);  // the fields as they are
    // The bar starts on the last choice.
    EXPECT_EQ(d.attr(13, 36), kBar);
    EXPECT_EQ(d.attr(13, 46), kNormal);
    d.press('A');
    EXPECT_EQ(interest(), "       100.00");
    EXPECT_EQ(future(), "     1,100.00");
    d.press('x');
    d.press(key::PgDn);
    EXPECT_EQ(d.attr(13, 46), kBar);
    d.press('M');
    EXPECT_EQ(interest(), "       104.71");
    EXPECT_EQ(future(), "     1,104.71");
    // A year of 0 days divides by zero, which gives no interest.
    d.press('x');
    pass("", "", "", "", "", "0", 'M');
    EXPECT_EQ(interest(), "         0.00");
    EXPECT_EQ(future(), "     1,000.00");
}

TEST_F(InterestDue, NewDaysMoveTheEndDateAndANewDateRecountsTheDays) {
    d.press(key::F2);
    pass("01012024", "12312024", "0", "1000", "10", "360", 'S');
    d.press('x');
    // Only the days changed: the end date moves to start + days.
    pass("", "", "31", "", "", "", 'S');
    EXPECT_EQ(d.text(8, 24, 25), "Ending Date :  02/01/2024");
    EXPECT_EQ(d.attr(8, 39), kNormal);
    EXPECT_EQ(d.text(8, 52, 8), "Thursday");
    EXPECT_EQ(d.text(9, 42, 4), "  31");
    EXPECT_EQ(interest(), "         8.61");
    d.press('x');
    // Only the end date changed: the figures follow the dates, not the old days.
    pass("", "03012024", "", "", "", "", 'S');
    EXPECT_EQ(d.text(9, 42, 4), "  60");
    EXPECT_EQ(interest(), "        16.67");
    d.press('x');
    EXPECT_EQ(d.text(9, 42, 4), "  60");
}

TEST_F(InterestDue, AZeroSpanIsRefusedAndThePassStartsAgain) {
    d.press(key::F2);
    d.press(key::PgDn);  // today to today, no days
    d.press(key::Enter);
    EXPECT_EQ(d.text(12, 20, 39), "Time Duration is zero, Please Re-enter.");
    d.press('x');
    EXPECT_EQ(d.text(5, 30, 23), "  Interest Calculator  ");
    EXPECT_EQ(d.text(12, 20, 39).find("Time Duration"), std::string::npos);
    EXPECT_EQ(d.screen().cursor_row(), 7);
    // Emptied dates: the start is today again, the end is counted from it.
    pass("        ", "        ", "10", "", "", "", 'S');
    EXPECT_EQ(d.text(7, 41, 10), "12/22/2026");
    EXPECT_EQ(d.text(8, 39, 10), "01/01/2027");
    EXPECT_EQ(d.text(8, 52, 6), "Friday");
}

TEST_F(InterestDue, EscInTheFieldsOrTheMenuPutsBackTheMainMenu) {
    d.press(key::Down);
    const screen::Screen before = d.screen();
    for (bool in_menu : {false, true}) {
        SCOPED_TRACE(in_menu ? "menu" : "fields");
        d.press(key::F2);
        d.type("0101");  // half a date typed
        if (in_menu) d.press(key::PgDn);
        d.press(key::Esc);
        EXPECT_TRUE(d.screen() == before);
        EXPECT_TRUE(d.term().settings().fixed);
        EXPECT_EQ(d.term().settings().decimals, 2);
        EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
    }
    // The menu carries on where it was.
    d.press(key::Down);
    EXPECT_TRUE(d.on_main_menu("L_COMP"));
}

TEST_F(InterestDue, OverThePaymentFormTheFieldCarriesOn) {
    d.press(key::Enter);  // " Payment Information "
    d.type("25");
    const screen::Screen before = d.screen();
    d.press(key::F2);
    pass("01012024", "12312024", "0", "1000", "10", "360", 'M');
    d.press('x');
    d.press(key::PgDn);
    d.press(key::Esc);  // in the compounding menu
    EXPECT_TRUE(d.screen() == before);
    EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
    // The amount goes on from the two digits typed before F2.
    d.type("000");
    d.press(key::Enter);
    EXPECT_EQ(d.text(7, 40, 9), "    25000");
    EXPECT_EQ(d.screen().cursor_row(), 9);
}

TEST_F(InterestDue, HelpOnlySoundsItsToneAndF2OpensNoSecondCalculator) {
    d.press(key::F2);
    d.type("0101");
    const screen::Screen open = d.screen();
    d.press(key::F1);
    ASSERT_EQ(d.console().tones().size(), 1u);
    EXPECT_EQ(d.console().tones()[0], (std::pair<double, double>(125, 1)));
    EXPECT_TRUE(d.screen() == open);
    d.press(key::F2);
    EXPECT_TRUE(d.screen() == open);
    // One Esc leaves: there was only the one calculator.
    d.press(key::Esc);
    EXPECT_TRUE(d.on_main_menu("PAYMENT"));
}

}  // namespace
