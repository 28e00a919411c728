/*
 * Runs shell::MAIN inside a Driver, presses keys and reads characters and attributes back from the
 * simulated screen. The table handed to MAIN is the program's own with its menu actions swapped
 * for recorders, so a choice leaves a name in Calls instead of opening the real screen. The
 * fixture has the menu already waiting for a key when a test body begins. Expected positions come
 * mostly from main_menu(), while the test of six items and the geometry test hold fixed numbers
 * that pin the layout itself.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "app/screens.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "support/main_menu_layout.h"
#include "support/screen_dump.h"
#include "support/screen_look.h"

namespace {

using namespace testing_support::look;

using screen::key::Down;
using screen::key::Esc;
using screen::key::Up;
using testing_support::Driver;
using testing_support::main_menu;

// Both lists grow in the order of the openings. The recording actions write here through a
// reference, so a Calls must outlive the table built on it.
struct Calls {
    std::vector<std::string> screens;
    std::vector<screen::HotKeyContext> hotkeys;
};

// The program's table of screens (or the one given), each menu screen replaced
// by one that shows its name and waits, and F5 by one that records what it is told.
shell::ScreenTable recording(Calls& calls, shell::ScreenTable table = app::screens()) {
    for (auto& row : table) {
        // Rows without a menu item are hot keys and the like. An item without an action is left
        // empty on purpose, because MAIN ends the program on such a row; giving it an action would
        // take that away.
        if (!row.item || !row.run) continue;
        // The name is copied into the action as a string of its own, while calls is held by
        // reference.
        row.run = [&calls, name = std::string(row.routine)](shell::App& app,
                                                              const screen::HotKeyContext&) {
            calls.screens.push_back(name);
            app.term.cls();
            app.term.say(0, 0, name);
            app.term.wait_key();
        };
    }
    // The row is used without a check, so a table passed in must contain CHGPRNTR.
    shell::find_screen(table, "CHGPRNTR")->run =
        testing_support::recording_action(calls.hotkeys, true);
    return table;
}

struct MainMenu : ::testing::Test {
    Driver d;
    Calls calls;
    void SetUp() override {
        d.run([this](shell::App& app) { return shell::MAIN(app, recording(calls)); });
    }
    // Finds the bar by its colour, looking at the first cell of each item's row from the top down.
    int bar_row() const {
        for (int r : main_menu().rows())
            if (d.attr(r, main_menu().col) == kBar) return r;
        // No item row is -1, so a missing bar fails the comparison in the calling test.
        return -1;
    }
};

TEST_F(MainMenu, DrawsHeaderBackdropFrameShadowAndTheTablesItems) {
    EXPECT_EQ(d.text(1, 0, 10), "12/22/2026");
    EXPECT_EQ(d.text(1, 36, 8), "Pelverin");
    EXPECT_EQ(d.text(1, 72, 8), "Rel. 2.1");
    // Built in a loop because the line character takes several bytes in UTF-8, which
    // std::string(80, c) cannot repeat.
    std::string line;
    for (int i = 0; i < 80; ++i) line += "─";
    EXPECT_EQ(d.row(2), line);
    // The backdrop covers row 3, so the title does not show.
    std::string shade;
    for (int i = 0; i < 80; ++i) shade += "░";
    EXPECT_EQ(d.row(3), shade);
    const auto& m = main_menu();
    EXPECT_EQ(d.text(m.frame.top, m.frame.left, 1), "╔");
    EXPECT_EQ(d.text(m.frame.top, m.frame.right, 1), "╗");
    EXPECT_EQ(d.text(m.frame.bottom, m.frame.left, 1), "╚");
    EXPECT_EQ(d.text(m.frame.bottom, m.frame.right, 1), "╝");
    // Must hold before the loop, which reads texts[k - 1] for k from 1 to m.items.
    ASSERT_EQ(m.texts.size(), static_cast<std::size_t>(m.items));
    for (int k = 1; k <= m.items; ++k)
        EXPECT_EQ(d.text(m.row(k), m.col, m.width), m.texts[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(d.attr(m.row(1), m.col), kBar);
    EXPECT_EQ(d.attr(m.row(2), m.col), kNormal);
    // Shadow: two rows under the frame and three columns to its right, characters kept.
    EXPECT_TRUE(d.attrs_are(m.frame.bottom + 1, m.frame.left + 2, m.frame.bottom + 2,
                            m.frame.right + 3, 8));
    // For a frame from 5,19 to 19,57 this strip is rows 7 to 19, columns 58 to 60, and the one
    // checked before it is rows 20 and 21, columns 21 to 60.
    EXPECT_TRUE(d.attrs_are(m.frame.top + 2, m.frame.right + 1, m.frame.bottom,
                            m.frame.right + 3, 8));
    EXPECT_EQ(d.text(m.frame.bottom + 1, m.frame.left + 2, 1), "░");
    // The shadow begins two rows below the frame's top, so the cell beside the row above that
    // keeps its colour.
    EXPECT_EQ(d.attr(m.frame.top + 1, m.frame.right + 1), kNormal);
    // Row 24: the first message over the legend; F1=HELP and ESC=QUIT stay.
    EXPECT_EQ(d.text(24, 14, 51), "Calculate Principle and Interest Payment for a Loan");
    // The message has 51 characters from column 14 and ends at 64, clear of both legends.
    EXPECT_EQ(d.text(24, 1, 7), "F1=HELP");
    EXPECT_EQ(d.attr(24, 1), kLegend);
    EXPECT_EQ(d.text(24, 72, 8), "ESC=QUIT");
}

TEST(MainMenuOfSix, ItemsFrameAndShadowStandWhereTheyAlwaysStood) {
    const shell::MenuGeometry g = shell::menu_geometry(6);
    EXPECT_EQ(g.first_row, 7);
    EXPECT_EQ(g.step, 2);
    // Six items two rows apart: 7 + 5 * 2 = 17.
    EXPECT_EQ(g.last_row(), 17);
    // The order is top, left, bottom, right. The frame's lines stand two rows from the first and
    // last item: 7 - 2 = 5 and 17 + 2 = 19.
    EXPECT_EQ(g.frame, (shell::MenuBox{5, 19, 19, 57}));
    EXPECT_EQ(g.shadow, (shell::MenuBox{6, 20, 20, 59}));
    Driver d;
    Calls calls;
    d.run([&](shell::App& app) {
        return shell::MAIN(app, recording(calls, testing_support::menu_of_six()));
    });
    const char* items[] = {" Payment Information ", "  Balance Remaining  ",
                           "Loan Comparison Table", "   Compare Payback   ",
                           "Drop-In to Principle ", "     Quit Program    "};
    // The texts carry their padding, so a lost or shifted blank fails too.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d.text(7 + 2 * k, 27, 21), items[k]);
    // And every other cell as it always was.
    EXPECT_TRUE(testing_support::matches_screen(d.screen(), "main_menu"));
}

// However many items, the frame holds them a row apart from its lines, and the
// frame and its shadow stand on the backdrop (rows 3 to 22) inside the header's rules.
TEST(MainMenuGeometry, AnyNumberOfItemsFitsTheBackdrop) {
    for (int n = 1; n <= shell::kMostMenuItems; ++n) {
        SCOPED_TRACE(n);
        const shell::MenuGeometry g = shell::menu_geometry(n);
        EXPECT_EQ(g.items, n);
        EXPECT_EQ(g.row(1), g.frame.top + 2);
        EXPECT_EQ(g.last_row(), g.frame.bottom - 2);
        EXPECT_GE(g.step, 1);
        EXPECT_GE(g.frame.top, 3);
        // The shading reaches one row below the shadow's box: a box ending at row 20 darkens row
        // 21.
        EXPECT_LE(g.shadow.bottom + 1, 22);
        EXPECT_EQ(g.shadow, (shell::MenuBox{g.frame.top + 1, 20, g.frame.bottom + 1, 59}));
        // Every other row while they fit so.
        if (n <= 7) {
            // Seven items take 13 rows this way, 17 with the frame and 19 with the shadow, out of
            // the 20 on the backdrop. Eight would need 21.
            EXPECT_EQ(g.step, 2);
        }
    }
    // A count out of range is refused, not clamped, at both ends.
    EXPECT_THROW(shell::menu_geometry(shell::kMostMenuItems + 1), std::length_error);
    EXPECT_THROW(shell::menu_geometry(0), std::length_error);
}

TEST_F(MainMenu, BarMovesAndWraps) {
    const auto& m = main_menu();
    d.press(Up);
    EXPECT_EQ(bar_row(), m.quit_row());
    // The two trailing blanks belong to the message: 35 characters centre at column 22, where 33
    // would start at 23.
    EXPECT_EQ(d.text(24, 22, 35), "End the Program and Return to DOS  ");
    d.press(Down);
    EXPECT_EQ(bar_row(), m.row(1));
    d.press({Down, Down});
    EXPECT_EQ(bar_row(), m.row(3));
    d.press(screen::key::End);
    EXPECT_EQ(bar_row(), m.quit_row());
    d.press(screen::key::Home);
    EXPECT_EQ(bar_row(), m.row(1));
}

TEST_F(MainMenu, OldMessageIsBlankedSoTheLegendDoesNotComeBack) {
    d.press(Down);
    EXPECT_EQ(d.text(24, 10, 58), "Calculate the Remaining Balance on a Loan after K Payments");
    d.press(Down);
    // 59 characters at column 10; the old message's cells outside it are blank.
    EXPECT_EQ(d.text(24, 10, 59), "Compare Loan Payments using Various Rates and Prin. Amounts");
    d.press(Down);
    EXPECT_EQ(d.text(24, 11, 57), "Calculate Payback Periods of a Loan using Varied Payments");
    // The message before ended at column 68 and this one ends at 67, so without blanking its last
    // letter would remain.
    EXPECT_EQ(d.text(24, 68, 2), "  ");
    EXPECT_EQ(d.row(24).find("F5=CHG PRINTER"), std::string::npos);
}

TEST_F(MainMenu, EscAndQuitEndWithExitCodeZeroAndACleanScreen) {
    d.press(Esc);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(d.row(12), std::string(80, ' '));
    EXPECT_TRUE(d.attrs_are(0, 0, 24, 79, 0x07));
    EXPECT_EQ(d.screen().cursor_row(), 0);
    EXPECT_EQ(d.screen().cursor_col(), 0);
    // And the clean screen is what the terminal was last sent, not the menu.
    const screen::Screen shown = d.console().presented();
    EXPECT_EQ(shown.row_utf8(12), std::string(80, ' '));
    EXPECT_EQ(shown.cursor_row(), 0);
    EXPECT_EQ(shown.cursor_col(), 0);
}

TEST_F(MainMenu, LetterQEndsAtOnce) {
    d.press('q');
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(calls.screens.empty());
}

TEST_F(MainMenu, LettersOpenTheirScreensAndTheBarComesBackOnThem) {
    // Capital and small letters are mixed because the menu takes both.
    const std::pair<int, const char*> cases[] = {
        {'P', "PAYMENT"}, {'b', "BALANCEK"}, {'L', "L_COMP"}, {'c', "PB_COMP"}, {'D', "DROP_IN"}};
    for (auto [letter, name] : cases) {
        d.press(letter);
        ASSERT_EQ(calls.screens.back(), name);
        EXPECT_EQ(d.text(0, 0, static_cast<int>(std::string(name).size())), name);
        d.press(Esc);  // the stand-in screen returns to the menu
        EXPECT_EQ(bar_row(), main_menu().row_of(name)) << name;
    }
    // CH keeps the number of the item chosen last, counted from 1.
    EXPECT_EQ(d.app().state.CH, main_menu().item_of("DROP_IN"));
}

TEST_F(MainMenu, HotKeyRunsOverTheMenuWithItsContextAndTheMenuResumes) {
    const int pb_comp = main_menu().item_of("PB_COMP");
    // The bar starts on item 1, so item 4 takes three presses.
    for (int k = 1; k < pb_comp; ++k) d.press(Down);
    // A copy, so the later comparison is with the screen as it was before the hot key.
    auto before = d.screen();
    d.press(screen::key::F5);
    EXPECT_EQ(d.text(10, 10, 12), "PRINTER LIST");
    ASSERT_EQ(calls.hotkeys.size(), 1u);
    // The context names the routine that was waiting for the key and the variable it was filling,
    // not the hot key's own screen.
    EXPECT_EQ(calls.hotkeys[0].routine, "MAIN");
    EXPECT_EQ(calls.hotkeys[0].var, "CH");
    EXPECT_EQ(d.app().state.CH, pb_comp);  // stored before the action ran
    d.press(' ');
    EXPECT_EQ(d.screen(), before);
    // The bar is still on the same item, so Enter opens it.
    d.press(screen::key::Enter);
    EXPECT_EQ(calls.screens.back(), "PB_COMP");
}

TEST(MainMenuMono, MonochromeDisplayGetsTheMonochromeColours) {
    Driver d(false);
    Calls calls;
    d.run([&](shell::App& app) { return shell::MAIN(app, recording(calls)); });
    EXPECT_EQ(d.attr(main_menu().row(2), main_menu().col), 0x07);
    // The bar is the plain 0x07 with foreground and background exchanged.
    EXPECT_EQ(d.attr(main_menu().row(1), main_menu().col), 0x70);
    EXPECT_EQ(d.app().colours.MMESS1, "W/N");
}

}  // namespace
