// Context help on F1: the topic by waiting routine, the main-menu help screen,
// the scrolling text window and the calculators' text topics.
#include "shell/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens.h"
#include "screen/keys.h"
#include "shell/help_topics.h"
#include "shell/main_menu.h"
#include "support/driver.h"
#include "support/help_outline.h"
#include "support/main_menu_layout.h"
#include "support/screen_dump.h"
#include "support/screen_look.h"
#include "values/number_format.h"

namespace {

using namespace testing_support::look;

namespace key = screen::key;
using testing_support::Driver;

// In the attribute byte the high digit is the background and the low digit the foreground. White
// is 7 and its "+" adds 8, giving 0xF. The "+" after BG does not alter the background digit, which
// stays 3.
constexpr std::uint8_t kHelp = 0x3F;     // W+/BG+
constexpr std::uint8_t kNote = 0x3C;     // R/BG+: the "+" brightens the red

// Expected as the only entry in the console's list of tones. Comparing that list with a vector of
// just this pair also proves that no second tone was sounded.
const std::pair<double, double> kTone{125, 1};

// A routine of the given name waiting for a key, with F1 bound to help.
void wait_in(Driver& d, std::string name, bool inhelp = false) {
    // The name is captured by value because the routine is still waiting for its key after wait_in
    // has returned and its parameters are gone. A capture by reference would leave c_str() below
    // pointing at a dead string.
    d.run([name, inhelp](shell::App& app) {
        // The program's hot keys, F1 among them, as the table binds them.
        shell::bind_hot_keys(app, app::screens());
        // Setting the flag by hand puts the program in the state "help is open" without opening a
        // window, so a test can see what F1 does because of the flag alone.
        app.state.INHELP = inhelp;
        // F1 picks the topic by the name of the routine that is waiting, so this object has to be
        // in scope while wait_key() runs.
        screen::Routine routine(app.term, name.c_str());
        app.term.set_colour(app.colours.MNORMAL);
        app.term.say(2, 2, "waiting in " + name);
        app.term.wait_key();
        return 0;
    });
}

// Checks the message and the colour of its first cell. Nested boxes look alike here, so a true
// result says that a box is on top, not how many lie below it.
bool no_help_box(const Driver& d) {
    return d.text(12, 23, 34) == "No Help Available on this screen !" && d.attr(12, 23) == kMessage;
}

// Opens the help from the second menu item, compares the whole screen with the stored dump and
// then piece by piece, so that a failure shows which part differs. It ends by proving that closing
// help restored the picture, the flag, the colour and the menu's own position.
TEST(Help, MainMenuScreenAndTheMenuExactlyAsBefore) {
    Driver d;
    // The main menu of the dump.
    d.run([](shell::App& app) { return shell::MAIN(app, testing_support::menu_of_six()); });
    // Moves off the first item, so that a menu which merely started afresh after help would not
    // match the screen saved next.
    d.press(key::Down);
    // A copy, not a reference: the key presses below change the driver's screen, and this picture
    // has to stay as it was.
    const screen::Screen before = d.screen();
    d.press(key::F1);
    EXPECT_TRUE(d.app().state.INHELP);
    EXPECT_TRUE(testing_support::matches_screen(d.screen(), "main_menu_help"));
    EXPECT_EQ(d.text(7, 6, 1), "╔");
    EXPECT_EQ(d.text(21, 72, 1), "╝");
    EXPECT_EQ(d.text(8, 29, 21), "Main Menu Help Screen");
    EXPECT_EQ(d.text(9, 23, 34), "Keyboard assignments and functions");
    EXPECT_EQ(d.text(10, 23, 34), std::string(34, '-'));
    // The eighth entry begins with blanks because it continues the ENTER line. The comparison
    // below therefore strips only the right side of each screen row; stripping both would lose
    // that indent.
    const char* lines[] = {
        "Use ↑ ↓ - To Change Menu Selections",
        "F1      - Activate all help screens in this system",
        "F5      - Identify/Change type of printer attached",
        "F10     - Show Computer System Statistics",
        "PgUp    - Move forward through help screens",
        "PgDn    - Move backward through help screens",
        "ENTER   - Move from field to field on data entry screen",
        "        - Accept data as entered and continue processing",
        "ESC     - Cancel current screen and return to previous",
    };
    for (int k = 0; k < 9; ++k) {
        const std::string want = lines[k];
        EXPECT_EQ(values::rtrim(d.text(11 + k, 10, 62)), want) << k;
    }
    EXPECT_EQ(d.text(20, 24, 32), "Press any key to continue . . . ");
    // Covers frame and inside together: rows 7 to 21, columns 6 to 72. The two probes after it lie
    // below and to the right of that rectangle, where the shadow falls.
    EXPECT_TRUE(d.attrs_are(7, 6, 21, 72, kHelp));
    EXPECT_EQ(d.attr(22, 9), kShadow);
    EXPECT_EQ(d.attr(9, 75), kShadow);
    // F1 inside help: the tone, nothing else.
    const screen::Screen open = d.screen();
    d.press(key::F1);
    EXPECT_EQ(d.console().tones(), (std::vector{kTone}));
    EXPECT_TRUE(d.screen() == open);
    // A letter closes it and does not reach the menu.
    d.press('P');
    // The letter P is the initial of the first item, Payment Information, while the second is
    // selected. Had the key reached the menu as well, the screen could hardly equal the one saved
    // before help.
    EXPECT_TRUE(d.screen() == before);
    EXPECT_FALSE(d.app().state.INHELP);
    EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
    d.press(key::Down);
    // Two Downs in all, one before help and one after it, lead from the first item to the third.
    // This shows that the menu kept its selection and still takes keys.
    EXPECT_TRUE(d.on_main_menu(shell::menu_geometry(6).row(3), "Loan Comparison Table"));
}

// Interrupts a half-typed amount with F1 and checks the frame, the note on its top edge, the first
// window of text and the return to the same field.
TEST(Help, PaymentFormTopicThenTheSameField) {
    Driver d;
    d.run_program();
    d.press(key::Enter);  // " Payment Information "
    d.type("25");
    const screen::Screen before = d.screen();
    d.press(key::F1);
    EXPECT_TRUE(d.app().state.INHELP);
    EXPECT_EQ(d.text(4, 4, 1), "╔");
    EXPECT_EQ(d.text(21, 76, 1), "╝");
    // The note is 25 characters wide and fills columns 51 to 75, right up to the corner at column
    // 76. Column 50, just before it, still has the frame's colour.
    EXPECT_EQ(d.text(4, 51, 25), " PgUp & PgDn to Navigate ");
    EXPECT_EQ(d.attr(4, 51), kNote);
    EXPECT_EQ(d.attr(4, 50), kHelp);
    EXPECT_EQ(d.attr(22, 6), kShadow);
    EXPECT_EQ(d.attr(10, 78), kShadow);
    // The first 15 lines of the topic, in one colour.
    const auto lines = testing_support::help_text("PAYMENT");
    // An assertion rather than an expectation, because the loop below indexes the first 15 lines
    // and would run past the end of a shorter topic.
    ASSERT_GE(lines.size(), 15u);
    for (int k = 0; k < 15; ++k) {
        std::string want(lines[static_cast<std::size_t>(k)]);
        // The text area is 71 columns wide, 5 to 75. Padding the line with blanks to that width
        // makes the comparison also prove that nothing else is left over on the row.
        want.resize(71, ' ');
        EXPECT_EQ(d.text(6 + k, 5, 71), want) << k;
    }
    EXPECT_EQ(values::trim(d.text(6, 5, 71)), "Loan Payment Calculation Help");
    // The area starts at row 5, the blank row above the text, and includes the current line. One
    // colour throughout means that the current line is not set off from the others.
    EXPECT_TRUE(d.attrs_are(5, 5, 20, 75, kHelp));
    d.press(key::F1);
    EXPECT_EQ(d.console().tones(), (std::vector{kTone}));
    d.press(key::Esc);
    EXPECT_TRUE(d.screen() == before);
    EXPECT_FALSE(d.app().state.INHELP);
    // The amount goes on from the two digits typed before F1.
    d.type("0");
    d.press(key::Enter);
    // "25" typed before F1 and "0" after it give 250, right-aligned in nine columns. A field that
    // had started over would have lost the first two digits.
    EXPECT_EQ(d.text(7, 40, 9), "      250");
}

// Each calculator of the main menu, as the program runs it: F1 in the amount
// field, half typed, opens that screen's own topic, and Esc gives back the form
// with the amount going on from the digits typed before.
TEST(Help, F1InTheFirstFieldOfEveryCalculatorOpensItsTopic) {
    struct Case {
        int downs;  // main-menu item
        const char* routine;
        const char* title;
    };
    const Case cases[] = {
        {0, "PAYMENT", "Loan Payment Calculation Help"},
        {1, "BALANCEK", "Loan Balance Calculation Help"},
        {2, "L_COMP", "Loan Comparison Table Screen"},
        {3, "PB_COMP", "Loan Payback Comparison Help"},
        {4, "DROP_IN", "Principle Reduction Estimation Screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        // A new program for each case: the count of Downs is taken from the first menu item, and
        // the list of tones must start empty for the check further down.
        Driver d;
        d.run_program();
        for (int k = 0; k < c.downs; ++k) d.press(key::Down);
        d.press(key::Enter);
        // All five forms share this heading and have their first field on row 7. These are
        // assertions because everything after them types into that field.
        ASSERT_EQ(values::trim(d.text(5, 6, 69)), "Enter Loan Calculation Data Below");
        ASSERT_EQ(d.screen().cursor_row(), 7);
        // The column of the amount field is read from the cursor instead of being fixed in the
        // table. It has to be read before typing, which may move the cursor.
        const int amount_col = d.screen().cursor_col();
        d.type("12");
        const screen::Screen before = d.screen();
        d.press(key::F1);
        EXPECT_TRUE(d.app().state.INHELP);
        EXPECT_EQ(d.text(4, 51, 25), " PgUp & PgDn to Navigate ");
        const auto lines = testing_support::help_text(c.routine);
        ASSERT_FALSE(lines.empty());
        std::string first(lines[0]);
        first.resize(71, ' ');
        EXPECT_EQ(d.text(6, 5, 71), first);
        EXPECT_EQ(values::trim(first), c.title);
        d.press(key::Esc);
        EXPECT_TRUE(d.screen() == before);
        EXPECT_FALSE(d.app().state.INHELP);
        EXPECT_TRUE(d.console().tones().empty());
        d.type("3");
        d.press(key::Enter);
        EXPECT_EQ(d.text(7, amount_col, 9), "      123");
    }
}

// Uses a bare routine with the right name instead of the real form, so the topic can depend only
// on the name. It also goes to the end of each text, which the test above does not do.
TEST(Help, EachCalculatorRoutineGetsItsTopic) {
    const std::pair<const char*, const char*> cases[] = {
        {"PAYMENT", "Loan Payment Calculation Help"},
        {"BALANCEK", "Loan Balance Calculation Help"},
        {"PB_COMP", "Loan Payback Comparison Help"},
        {"L_COMP", "Loan Comparison Table Screen"},
        {"DROP_IN", "Principle Reduction Estimation Screen"},
    };
    for (auto [name, title] : cases) {
        SCOPED_TRACE(name);
        Driver d;
        wait_in(d, name);
        const screen::Screen before = d.screen();
        d.press(key::F1);
        EXPECT_EQ(values::trim(d.text(6, 5, 71)), title);
        // The way back is in the last window of the text.
        d.press(key::End);
        // All 15 text rows are searched, since the row on which this line lands depends on how
        // each topic ends.
        bool back = false;
        for (int r = 6; r <= 20; ++r)
            back = back || values::trim(d.text(r, 5, 71)) == "Press ESC To Return to Data Entry";
        EXPECT_TRUE(back);
        d.press(key::Enter);
        EXPECT_TRUE(d.screen() == before);
        EXPECT_TRUE(d.console().tones().empty());
    }
}

TEST(Help, ToneOnlyForHelpStatisticsInterestAndHelpInsideHelp) {
    // The first three names sound the tone with the flag off, so there the name alone decides.
    // PAYMENT has a topic of its own and gets the tone only because the flag is on.
    const std::pair<const char*, bool> cases[] = {
        {"HELP", false}, {"SYS_STAT", false}, {"INTDUE", false}, {"PAYMENT", true}, {"MAIN", true}};
    for (auto [name, inhelp] : cases) {
        SCOPED_TRACE(name);
        Driver d;
        wait_in(d, name, inhelp);
        const screen::Screen before = d.screen();
        d.press(key::F1);
        EXPECT_EQ(d.console().tones(), (std::vector{kTone}));
        EXPECT_TRUE(d.screen() == before);
    }
}

TEST(Help, OtherRoutinesGetTheNoHelpBox) {
    // The lower-case "payment" is here on purpose: topics are found by exact spelling, so it gets
    // the box and not the PAYMENT topic.
    for (const char* name : {"RDY", "ERRMESS", "DEST", "payment"}) {
        SCOPED_TRACE(name);
        Driver d;
        wait_in(d, name);
        const screen::Screen before = d.screen();
        d.press(key::F1);
        EXPECT_TRUE(no_help_box(d));
        // Checked while the box is still open, because unlike a topic the box does not raise the
        // flag. This is what lets a second F1 open another box.
        EXPECT_FALSE(d.app().state.INHELP);
        d.press('x');
        EXPECT_TRUE(d.screen() == before);
        EXPECT_TRUE(d.console().tones().empty());
    }
}

TEST(Help, NoHelpOverTheErrorBoxAndTheQuestionAndF1InsideIt) {
    Driver d;
    d.run_program();
    d.press(key::Enter);
    // Four Enters pass the form's four fields without a value, and the check of the amount then
    // brings up the error box.
    d.press({key::Enter, key::Enter, key::Enter, key::Enter});  // all zero
    ASSERT_EQ(d.text(12, 17, 46), "Invalid Loan Amount, must be greater than zero");
    const screen::Screen error_box = d.screen();
    d.press(key::F1);
    EXPECT_TRUE(no_help_box(d));
    // Kept so that closing the inner box can be checked against the outer one. Boxes close in
    // reverse order, one key each: inner box, outer box, error box.
    const screen::Screen first = d.screen();
    // The no-help box sets no help flag, so F1 in it opens another one.
    d.press(key::F1);
    EXPECT_TRUE(no_help_box(d));
    EXPECT_TRUE(d.console().tones().empty());
    d.press('x');
    EXPECT_TRUE(d.screen() == first);
    d.press('x');
    EXPECT_TRUE(d.screen() == error_box);
    d.press('x');  // the error box itself
    // Row 7 is the amount field, so closing the error box leads back into the form, where the
    // valid values are typed next.
    EXPECT_EQ(d.screen().cursor_row(), 7);

    // The amortization question.
    d.type("100000");
    d.press(key::Enter);
    d.type("8");
    d.press(key::Enter);
    d.type("360");
    d.press(key::Enter);
    // The fourth field is passed with a plain Enter, and the question follows.
    d.press(key::Enter);
    ASSERT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    const screen::Screen question = d.screen();
    d.press(key::F1);
    EXPECT_TRUE(no_help_box(d));
    d.press('x');
    EXPECT_TRUE(d.screen() == question);
    // The earlier key closed only the help box and did not answer the question, so N is still
    // needed here to get to the results.
    d.press('N');
    EXPECT_EQ(d.text(23, 39, 7), "Re-Calc");
}

TEST(Help, AHeldF1KeyNestsOnlyAFewNoHelpBoxes) {
    Driver d;
    wait_in(d, "ERRMESS");
    for (int k = 0; k < 12; ++k) d.press(key::F1);
    // Of 12 presses the first 8 each open a box and the last 4 only sound the tone, so nesting
    // stops at eight.
    EXPECT_EQ(d.console().tones().size(), 4u);
    // Closing one box per key counts them: a box must be on top before each of the eight keys and
    // gone after the last. Fewer boxes fail inside the loop, more fail at the final check.
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(no_help_box(d)) << k;
        d.press('x');
    }
    EXPECT_EQ(d.text(2, 2, 18), "waiting in ERRMESS");
    EXPECT_FALSE(no_help_box(d));
}

// SHOWHELP over a text of 40 numbered lines (and one more after an empty line,
// which ends the list); line 30 begins with a letter of its own.
struct TextWindow : ::testing::Test {
    // The driver belongs to the fixture, so the window opened in SetUp() stays open and waiting
    // while the test body sends its keys.
    Driver d;
    void SetUp() override {
        d.run([](shell::App& app) {
            std::vector<std::string> lines;
            for (int i = 0; i < 40; ++i) lines.push_back(" line " + std::to_string(i));
            // 75 characters against a width of 71: the window has room for the 70 a's and the "b",
            // and "cdef" is cut off.
            lines[3] = std::string(70, 'a') + "bcdef";
            // The numbered lines begin with a blank, so a search for "z" can stop only here and on
            // the next line. One has a capital and the other does not, which shows that case is
            // ignored.
            lines[30] = "Zebra";
            lines[31] = "zero";
            lines.push_back("");
            lines.push_back(" after the end");
            // The normal and the highlighted pair are the same, so the current line cannot be told
            // by its colour. That is why highlighted() goes by the cursor.
            app.term.set_colour("W+/BG+,W+/BG+,,,W+/BG+");
            shell::SHOWHELP(app, lines);
            return 0;
        });
    }
    // The line shown on the window's first row, and the highlighted line.
    std::string top() const { return values::trim(d.text(6, 5, 71)); }
    // Counted from 0 at the window's first text row, screen row 6. A cursor on row 20 gives 14,
    // the last line of the window.
    int highlighted() const { return d.screen().cursor_row() - 6; }
};

TEST_F(TextWindow, ALongLineIsCutAtTheWindowsEdge) {
    // Column 75 is the last one inside the frame. The next checks show that the frame at 76 and
    // the shadow at 77 were not overwritten by the rest of the line.
    EXPECT_EQ(d.text(9, 5, 71), std::string(70, 'a') + "b");
    EXPECT_EQ(d.text(9, 76, 1), "║");
    EXPECT_EQ(d.text(9, 77, 1), " ");
    EXPECT_EQ(d.attr(9, 77), kShadow);
}

// One long walk in which each step starts from where the last one ended, so adding or removing a
// key changes the expected lines of the steps after it.
TEST_F(TextWindow, LinesWindowsEndsAndLetters) {
    EXPECT_EQ(top(), "line 0");
    // Fourteen Downs take the highlight from row 0 to row 14 without moving the text.
    for (int k = 0; k < 14; ++k) d.press(key::Down);
    EXPECT_EQ(top(), "line 0");
    EXPECT_EQ(highlighted(), 14);
    d.press(key::Down);  // past the window's edge: the text scrolls
    EXPECT_EQ(top(), "line 1");
    EXPECT_EQ(highlighted(), 14);
    d.press(key::PgDn);
    EXPECT_EQ(top(), "line 16");
    d.press(key::PgDn);  // no full window left: the last one, on the last line
    EXPECT_EQ(top(), "line 25");
    EXPECT_EQ(values::trim(d.text(20, 5, 71)), "line 39");
    EXPECT_EQ(highlighted(), 14);
    d.press(key::CtrlHome);
    // Moves only the highlight to the window's first row; the text stays. The Up that follows then
    // has to scroll, from 25 to 24.
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(top(), "line 25");
    d.press(key::Up);
    EXPECT_EQ(top(), "line 24");
    d.press(key::CtrlEnd);
    EXPECT_EQ(highlighted(), 14);
    d.press(key::PgUp);
    // One page back from the top line: 24 - 15 = 9.
    EXPECT_EQ(top(), "line 9");
    d.press(key::Home);
    EXPECT_EQ(top(), "line 0");
    EXPECT_EQ(highlighted(), 0);
    d.press(key::CtrlPgDn);
    EXPECT_EQ(top(), "line 25");
    d.press(key::CtrlPgUp);
    EXPECT_EQ(top(), "line 0");
    // A letter goes to the next line that begins with it, then on round.
    d.press('z');
    // The row is worked out from the highlight because a jump to a match may leave it anywhere in
    // the window.
    EXPECT_EQ(values::trim(d.text(6 + highlighted(), 5, 71)), "Zebra");
    d.press('Z');
    EXPECT_EQ(values::trim(d.text(6 + highlighted(), 5, 71)), "zero");
    d.press('z');
    EXPECT_EQ(values::trim(d.text(6 + highlighted(), 5, 71)), "Zebra");
    d.press(key::End);
    EXPECT_EQ(values::trim(d.text(20, 5, 71)), "line 39");
    d.press('q');  // no line begins with it
    EXPECT_EQ(values::trim(d.text(20, 5, 71)), "line 39");
    // A letter only searches in this window, even without a match. The main menu's help screen, by
    // contrast, closes on one.
    EXPECT_FALSE(d.finished());
}

TEST(HelpWindow, EscEnterLeftAndRightCloseIt) {
    for (int close : {key::Esc, key::Enter, key::Left, key::Right}) {
        Driver d;
        d.run([](shell::App& app) {
            // Two lines are far fewer than the window holds. PgDn has nowhere to scroll to, and
            // the check after it shows that this does not close the window.
            shell::SHOWHELP(app, {" one", " two"});
            return 0;
        });
        d.press(key::PgDn);
        EXPECT_FALSE(d.finished());
        d.press(close);
        EXPECT_TRUE(d.finished()) << close;
    }
}

// The calculators' topics as data: their lengths, the outline every topic
// shares, and each one's own title, keys heading and field entries.
TEST(HelpTopics, LineCountsAndFixedLinesInOutlineOrder) {
    // One row of expectations per topic. The entries must be whole lines apart from their indent,
    // since they are compared with the trimmed line and not searched for within it.
    struct Case {
        const char* routine;
        std::size_t lines;
        const char* title;
        const char* screen;                     // of the special-keys heading
        std::vector<std::string_view> entries;  // field entries, in order
        bool results_line;
    };
    const Case cases[] = {
        {"PAYMENT",
         57,
         "Loan Payment Calculation Help",
         "Payment",
         {"Loan Amount - From $1 to a maximum of $99,999,999",
          "Interest Rate - From 0.5% to a maximum of 99.5 %",
          "Term of Loan - From 1 to a maximum of 900.00 Periods",
          "Beyond 600 Periods the calculations become",
          "insignificant since the precision of the PC", "program will skew the results."},
         true},
        {"BALANCEK",
         57,
         "Loan Balance Calculation Help",
         "Payment",
         {"Loan Amount - From $1 to a maximum of $99,999,999",
          "Interest Rate - From 0.5% to a maximum of 99.5 %",
          "Term of Loan - From 1 to a maximum of 900.00 Periods",
          "Beyond 600 Periods the calculations become",
          "insignificant since the precision of the PC", "program will skew the results.",
          "Number of Payments Applied - Enter the number of payments"},
         true},
        {"PB_COMP",
         58,
         "Loan Payback Comparison Help",
         "Payback",
         {"Loan Amount - From $1 to a maximum of $99,999,999",
          "Interest Rate - From 0.5% to a maximum of 99.5 %",
          "Desired Payment Amount - From $1 to a maximum of $99,999,999"},
         true},
        {"L_COMP",
         69,
         "Loan Comparison Table Screen",
         "Comparison",
         {"Loan Amount - From $1 to a maximum of $99,999,999",
          "Amount Range - From $1 to a maximum of original loan amount",
          "Interest Rate - From 0.5% to a maximum of 99.5 %",
          "Interest Range - From .01 to a maximum of original interest rate",
          "Term of Loan - From 1 to a maximum of 900.00 Periods"},
         false},
        {"DROP_IN",
         69,
         "Principle Reduction Estimation Screen",
         "Principle Reduction",
         {"Loan Amount - From $1 to a maximum of $99,999,999",
          "Interest Rate - From 0.5% to a maximum of 99.5 %",
          "Term of Loan - From 1 to a maximum of 900.00 Periods",
          "First Payment Date - Enter the date at which the first",
          "payment was made. Use mm/dd/yyyy format.",
          "On the principle prepayment worksheet enter the following data :",
          "Amount to Apply - From $1 to a maximum of principle amount."},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const auto lines = testing_support::help_text(c.routine);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(testing_support::has_shared_outline(lines));
        // Finds the line that is `text` after its indent, from `from` on.
        auto find = [&](std::string_view text, std::size_t from) {
            // Starting at `from` and not at 0 is what turns a chain of searches into a check of
            // order: a line that stands too early is not found.
            for (std::size_t i = from; i < lines.size(); ++i)
                if (values::trim(lines[i]) == text) return i;
            ADD_FAILURE() << "no line \"" << text << "\" from line " << from;
            // The failure is recorded without ending the test. An index past the end makes later
            // searches from it fail as well, while indent() answers 0 for it instead of reading
            // outside the list.
            return lines.size();
        };
        auto indent = [&](std::size_t i) {
            return i < lines.size() ? lines[i].find_first_not_of(' ') : 0;
        };
        EXPECT_EQ(values::trim(lines[0]), c.title);
        const std::string heading = std::string("Special Keys Used on the ") + c.screen + " Screen";
        const std::size_t keys = find(heading, 1);
        // The field entries in order after the keys, each indented.
        std::size_t at = keys;
        for (auto entry : c.entries) {
            at = find(entry, at);
            // Only entries with a " - " between name and explanation must be indented. The others
            // are continuation lines or whole sentences, and for them the order alone is checked.
            if (entry.find(" - ") != std::string_view::npos) {
                EXPECT_GT(indent(at), 0u) << entry;
            }
        }
        // The closing paragraph before the way back.
        if (c.results_line) {
            const std::size_t closing =
                find("The next screen will contain the results of the calculation . . .", at);
            EXPECT_LT(closing, find("Press ESC To Return to Data Entry", closing));
        }
    }
}

// Checks what the fixed entries above leave out: the lines that continue an entry, how far they
// are indented, and where the entry ends.
TEST(HelpTopics, EntriesWithTheirContinuations) {
    auto lines_of = [](const char* routine) {
        std::vector<std::string> out;
        for (auto line : testing_support::help_text(routine)) out.emplace_back(line);
        return out;
    };
    auto indent = [](const std::string& s) { return s.find_first_not_of(' '); };
    // Finds a line by how it begins: rfind with position 0 can match only at the very start of the
    // trimmed line. With no match it records a failure and returns 0, which still is a usable
    // index.
    auto index = [](const std::vector<std::string>& lines, std::string_view start) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (values::trim(lines[i]).rfind(start, 0) == 0) return i;
        ADD_FAILURE() << "no line beginning \"" << start << "\"";
        return std::size_t{0};
    };
    // The start date: a valid date of 01/01/01 thru, on the next line, 12/31/2999.
    const auto payment = lines_of("PAYMENT");
    const std::size_t date = index(payment, "Payment Start Date");
    std::size_t thru = date;
    while (thru < payment.size() && !payment[thru].ends_with("01/01/01 thru")) ++thru;
    // Guards the access to the following line, both when the search ran to the end and when it
    // stopped on the last line.
    ASSERT_LT(thru + 1, payment.size());
    EXPECT_EQ(values::trim(payment[thru + 1]).rfind("12/31/2999.", 0), 0u);
    EXPECT_GT(indent(payment[thru]), indent(payment[date]));
    // Two continuation lines after the number of payments, indented further.
    const auto balance = lines_of("BALANCEK");
    const std::size_t applied = index(balance, "Number of Payments Applied");
    EXPECT_GT(indent(balance[applied + 1]), indent(balance[applied]));
    EXPECT_GT(indent(balance[applied + 2]), indent(balance[applied]));
    // The blank line closes the entry, so there are two continuation lines and not a third.
    EXPECT_TRUE(values::trim(balance[applied + 3]).empty());
    // Four lines of note after the desired payment, on 50 years.
    const auto payback = lines_of("PB_COMP");
    const std::size_t desired = index(payback, "Desired Payment Amount");
    for (std::size_t k = 1; k <= 4; ++k)
        EXPECT_GT(indent(payback[desired + k]), indent(payback[desired]));
    EXPECT_TRUE(values::trim(payback[desired + 5]).empty());
    EXPECT_NE(payback[desired + 1].find("50 years"), std::string::npos);
    // The examples of the two ranges.
    const auto comparison = lines_of("L_COMP");
    auto mentions = [](const std::vector<std::string>& lines, std::string_view text) {
        // Looks at one line at a time, so a phrase broken over two lines of the topic would not be
        // found.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions(comparison, "$50,000 plus or minus $10,000"));
    EXPECT_TRUE(mentions(comparison, "10% plus or minus .01%"));
    // The drop-in periods default to the rest of the term.
    const auto dropin = lines_of("DROP_IN");
    const std::size_t start = index(dropin, "Starting Period");
    const std::size_t periods = index(dropin, "Number of periods");
    EXPECT_LT(start, periods);
    EXPECT_TRUE(mentions(dropin, "remaining term of the loan including"));
}

}  // namespace
