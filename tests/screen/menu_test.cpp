/*
 * A five-item menu is run inside a Driver, keys are pressed from outside, and the bar, the message
 * row, the result and the choice variable are compared with what the keys should have done.
 * MenuRun sets the colours, wrapping and message row, opens a routine and starts the menu on its
 * own choice member, which the menu keeps up to date as the bar moves. Hot-key actions read or
 * change that same member while the menu waits.
 */
#include "screen/menu.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/driver.h"

namespace {

namespace key = screen::key;
using testing_support::Driver;

constexpr std::uint8_t kStandard = 0x1E;  // GR+/B
constexpr std::uint8_t kBar = 0x4F;       // W+/R

// Items at rows 5, 7, 9, 11, 13, column 20; some texts start with blanks.
std::vector<screen::MenuItem> items() {
    return {{5, 20, " Apple ", "First fruit of the list"},
            {7, 20, "Banana ", "Yellow"},
            {9, 20, "  cherry", ""},
            {11, 20, "Blueberry", "Blue and small, a berry of the heath"},
            {13, 20, " Date  ", "Sweet"}};
}

// The program's lambda holds this, so a MenuRun has to stay where it was built while the menu
// runs. Its constructor returns with the menu still waiting for a key.
struct MenuRun {
    Driver d;
    int choice;
    // The menu gives 0 for Esc or an item number from 1 up, so -1 means it has not returned.
    int result = -1;
    std::vector<screen::HotKeyContext> contexts;
    std::vector<int> choice_seen;

    explicit MenuRun(int start, bool wrap = true, std::function<void(shell::App&)> setup = {})
        : choice(start) {
        d.run([this, wrap, setup](shell::App& app) {
            auto& t = app.term;
            t.set_colour("GR+/B,W+/R");
            t.settings().wrap = wrap;
            t.settings().message_row = 24;
            t.settings().message_center = true;
            if (setup) setup(app);
            screen::Routine routine(t, "PICKER");
            routine.at(42);
            result = screen::menu_to(t, items(), choice, "FRUIT");
            return result;
        });
    }
    // Gives the number, from 1, of the item whose first column has the bar colour: row 9 is k = 2,
    // item 3. No bar gives 0 and more than one gives -1, so comparing with an item number also
    // proves that the bar is not elsewhere in the list.
    int bar() const {
        int found = 0;
        for (int k = 0; k < 5; ++k)
            if (d.attr(5 + 2 * k, 20) == kBar) found = found ? -1 : k + 1;
        return found;
    }
};

struct KeyCase {
    const char* name;
    int start;
    bool wrap;
    std::vector<int> keys;
    int want;
};

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeys, ChooseAsDefined) {
    const auto& c = GetParam();
    MenuRun m(c.start, c.wrap);
    for (int k : c.keys) m.d.press(k);
    // Checked first, since result and choice are settled once the menu has returned; a key that
    // fails to choose stops the case here.
    ASSERT_TRUE(m.d.finished());
    EXPECT_EQ(m.result, c.want);
    EXPECT_EQ(m.choice, c.want);
    // The chosen item is left highlighted (Esc aside).
    if (c.want > 0) {
        EXPECT_EQ(m.bar(), c.want);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(
        KeyCase{"EnterChoosesTheStartItem", 2, true, {key::Enter}, 2},
        KeyCase{"StartOutOfRangeIsItemOne", 0, true, {key::Enter}, 1},
        KeyCase{"DownMoves", 1, true, {key::Down, key::Down, key::Enter}, 3},
        KeyCase{"RightMovesLikeDown", 1, true, {key::Right, key::Enter}, 2},
        KeyCase{"UpAndLeftMoveBack", 4, true, {key::Up, key::Left, key::Enter}, 2},
        KeyCase{"UpWrapsToTheLast", 1, true, {key::Up, key::Enter}, 5},
        KeyCase{"DownWrapsToTheFirst", 5, true, {key::Down, key::Enter}, 1},
        KeyCase{"UpStaysWithoutWrap", 1, false, {key::Up, key::Left, key::Enter}, 1},
        KeyCase{"DownStaysWithoutWrap", 5, false, {key::Down, key::Right, key::Enter}, 5},
        KeyCase{"HomeGoesToTheFirst", 4, false, {key::Home, key::Enter}, 1},
        KeyCase{"EndGoesToTheLast", 2, false, {key::End, key::Enter}, 5},
        KeyCase{"PgUpChooses", 3, true, {key::PgUp}, 3},
        KeyCase{"PgDnChooses", 4, true, {key::Down, key::PgDn}, 5},
        KeyCase{"LetterChoosesAtOnce", 1, true, {'D'}, 5},
        KeyCase{"LowerCaseLetterToo", 1, true, {'d'}, 5},
        KeyCase{"LeadingBlanksIgnored", 5, true, {'a'}, 1},
        KeyCase{"UpperCaseKeyForLowerCaseText", 1, true, {'C'}, 3},
        KeyCase{"FirstItemWithTheLetterWins", 4, true, {'b'}, 2},
        KeyCase{"UnknownLetterAndBlankIgnored", 2, true, {'x', ' ', key::Down, key::Enter}, 3},
        KeyCase{"EscGivesZero", 3, true, {key::Down, key::Esc}, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Menu, ItemsAreDrawnAndOnlyTheCurrentOneIsHighlighted) {
    MenuRun m(2);
    EXPECT_EQ(m.d.text(9, 20, 8), "  cherry");
    EXPECT_EQ(m.bar(), 2);
    // "Banana " takes columns 20 to 26, so its trailing blank belongs to the bar too.
    EXPECT_TRUE(m.d.attrs_are(7, 20, 7, 26, kBar));
    EXPECT_TRUE(m.d.attrs_are(5, 20, 5, 26, kStandard));
    EXPECT_EQ(m.d.screen().cursor_row(), 7);
    EXPECT_EQ(m.d.screen().cursor_col(), 20);
    m.d.press(key::Down);
    EXPECT_EQ(m.bar(), 3);
    EXPECT_TRUE(m.d.attrs_are(7, 20, 7, 26, kStandard));
}

TEST(Menu, MessageIsCentredAndThePreviousOneBlankedFirst) {
    // Row 24 starts full of "=" so that what the menu blanks can be seen.
    MenuRun m(1, true, [](shell::App& app) { app.term.say(24, 0, std::string(80, '=')); });
    auto with = [](std::string row, const std::string& msg) {
        // Integer division fixes the column: 23 characters give 56 / 2 = 28, 6 give 73 / 2 = 36
        // and 36 give 43 / 2 = 21.
        int col = (79 - static_cast<int>(msg.size())) / 2;
        row.replace(static_cast<std::size_t>(col), msg.size(), msg);
        return row;
    };
    const std::string first = "First fruit of the list";  // 23 characters: column 28
    std::string row = with(std::string(80, '='), first);
    EXPECT_EQ(m.d.row(24), row);
    EXPECT_EQ(m.d.attr(24, 28), kStandard);

    m.d.press(key::Down);  // "Yellow": column 36, the old message blanked
    // Blanks cover columns 28 to 50, where the old message stood, before "Yellow" goes into 36 to
    // 41; the "=" outside them must survive, so the menu may not clear the whole row.
    row = with(with(std::string(80, '='), std::string(first.size(), ' ')), "Yellow");
    EXPECT_EQ(m.d.row(24), row);
    EXPECT_EQ(m.d.text(24, 36, 6), "Yellow");

    m.d.press(key::Down);  // no message: the old one is blanked, nothing is written
    row = with(with(std::string(80, '='), std::string(first.size(), ' ')), "      ");
    EXPECT_EQ(m.d.row(24), row);

    m.d.press(key::Down);  // 36 characters: column 21
    EXPECT_EQ(m.d.text(24, 21, 36), "Blue and small, a berry of the heath");
    m.d.press(key::Down);
    row = with(with(std::string(80, '='), std::string(36, ' ')), "Sweet");
    EXPECT_EQ(m.d.row(24), row);
}

TEST(Menu, HotKeyRunsWithTheBarItemStoredAndTheContext) {
    // The setup is handed over before m exists, so the action reaches it through this pointer,
    // which is filled in before F5 is pressed.
    MenuRun* run = nullptr;
    MenuRun m(1, true, [&run](shell::App& app) {
        app.term.bind(key::F5, [&run, &app](const screen::HotKeyContext& ctx) {
            run->contexts.push_back(ctx);
            run->choice_seen.push_back(run->choice);
            app.term.say(0, 0, "ACTION");
        });
    });
    run = &m;
    m.d.press({key::Down, key::Down});
    m.d.press(key::F5);
    ASSERT_EQ(m.contexts.size(), 1u);
    EXPECT_EQ(m.contexts[0].routine, "PICKER");
    EXPECT_EQ(m.contexts[0].line, 42);
    EXPECT_EQ(m.contexts[0].var, "FRUIT");
    EXPECT_EQ(m.choice_seen[0], 3);
    EXPECT_FALSE(m.d.finished());
    EXPECT_EQ(m.bar(), 3);
    m.d.press(key::Enter);
    EXPECT_EQ(m.result, 3);
}

TEST(Menu, BarIsPutBackOnTheVariableAfterAHotKey) {
    MenuRun* run = nullptr;
    MenuRun m(2, true, [&run](shell::App& app) {
        // The action moves the variable, not the bar; the menu has to read it again afterwards and
        // redraw both bar and message for item 5.
        app.term.bind(key::F2, [&run](const screen::HotKeyContext&) { run->choice = 5; });
    });
    run = &m;
    m.d.press(key::F2);
    EXPECT_EQ(m.bar(), 5);
    EXPECT_EQ(m.d.text(24, 37, 5), "Sweet");
    EXPECT_EQ(m.d.text(24, 36, 6), " Sweet");  // "Yellow" was blanked
    m.d.press(key::Up);
    EXPECT_EQ(m.bar(), 4);
    m.d.press(key::Enter);
    EXPECT_EQ(m.result, 4);
}

}  // namespace
