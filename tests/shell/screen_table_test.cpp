// The main menu, F1 and the hot keys as the table of screens drives them: a
// table of stand-in screens shows that a row is all a screen needs, and what a
// hot key does while its own screen is open.
#include "shell/screen_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"
#include "shell/help.h"
#include "shell/main_menu.h"
#include "support/driver.h"
#include "values/number_format.h"

namespace {

namespace key = screen::key;
using shell::HelpChoice;
using shell::ScreenRow;
using shell::ScreenTable;
using shell::WhileOpen;
using testing_support::Driver;

constexpr std::string_view kTopic[] = {"  Stand-in Help", " second line"};

// A screen that counts its visits, says how deep it is opened, and waits.
shell::ScreenAction waiting(std::string name, int& depth, int& visits) {
    return [name, &depth, &visits](shell::App& app, const screen::HotKeyContext&) {
        screen::Routine routine(app.term, name.c_str());
        ++visits;
        ++depth;
        app.term.say(0, 0, name + " depth " + std::to_string(depth));
        const auto saved = app.term.screen().snapshot();
        app.term.wait_key();
        app.term.screen().put_back(saved);
        --depth;
    };
}

struct Table : ::testing::Test {
    Driver d;
    int depth = 0, visits = 0, menu_visits = 0, menu_depth = 0;
    ScreenTable table;

    void start(int hot_key, WhileOpen while_open, int most_open = 0) {
        table = {
            {.routine = "MAIN", .help = {HelpChoice::Kind::KeyList}},
            {.routine = "STANDIN",
             .item = {{"  Stand-in Screen   ", "A screen of this table alone"}},
             .run = waiting("STANDIN", menu_depth, menu_visits),
             .help = {HelpChoice::Kind::Text, [] { return std::span<const std::string_view>(kTopic); }}},
            {.item = {{"        Quit        ", "Ends it"}}},
            {.routine = "HELP",
             .hot_key = key::F1,
             .run = [this](shell::App& app,
                           const screen::HotKeyContext& ctx) { shell::HELP(app, ctx, table); },
             .help = {HelpChoice::Kind::Tone}},
            {.routine = "POPUP",
             .hot_key = hot_key,
             .while_open = while_open,
             .most_open = most_open,
             .run = waiting("POPUP", depth, visits)},
        };
        d.run([this](shell::App& app) { return shell::MAIN(app, table); });
    }
};

TEST_F(Table, TheMenuOffersTheTablesItemsAndRunsTheChosenRow) {
    start(key::F5, WhileOpen::Again);
    EXPECT_EQ(d.text(7, 27, 20), "  Stand-in Screen   ");
    EXPECT_EQ(d.text(9, 27, 20), "        Quit        ");
    EXPECT_EQ(d.text(24, 25, 28), "A screen of this table alone");
    // The frame follows its two items.
    EXPECT_EQ(d.text(11, 19, 1), "╚");
    EXPECT_EQ(shell::menu_geometry(table).frame.bottom, 11);
    d.press('S');
    EXPECT_EQ(menu_visits, 1);
    EXPECT_EQ(d.text(0, 0, 15), "STANDIN depth 1");
    // F1 in it shows the row's own topic.
    d.press(key::F1);
    EXPECT_EQ(d.text(6, 5, 15), "  Stand-in Help");
    EXPECT_EQ(d.text(7, 5, 12), " second line");
    d.press(key::Esc);
    d.press(key::Esc);  // leaves the stand-in screen
    ASSERT_TRUE(d.on_main_menu(7, "  Stand-in Screen   "));
    d.press(key::Down);
    d.press(key::Enter);  // the row without an action ends the program
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 0);
}

TEST_F(Table, HelpFollowsTheRowOfTheWaitingRoutine) {
    start(key::F5, WhileOpen::Again);
    // A routine without a row gets the no-help box; the hot key's screen has no
    // help of its own either.
    d.press(key::F5);
    d.press(key::F1);
    EXPECT_EQ(values::trim(d.text(12, 3, 70)), "No Help Available on this screen !");
    EXPECT_TRUE(d.console().tones().empty());
    d.press('x');
    d.press('x');  // closes the pop-up
    // The main menu's row gives the key list; the help screen's row the tone.
    d.press(key::F1);
    EXPECT_EQ(d.text(8, 29, 21), "Main Menu Help Screen");
    d.press('x');
    EXPECT_TRUE(d.on_main_menu(7, "  Stand-in Screen   "));
}

struct WhileOpenCase {
    WhileOpen while_open;
    int most_open;
    int visits;         // after the key is pressed twice more inside its screen
    int depth;          // how deep the screen then is open
    std::size_t tones;  // the key refused with the tone
};

class HotKeyInside : public Table, public ::testing::WithParamInterface<WhileOpenCase> {};

TEST_P(HotKeyInside, DoesWhatTheRowSays) {
    const WhileOpenCase& c = GetParam();
    start(key::F5, c.while_open, c.most_open);
    d.press(key::F5);
    ASSERT_EQ(d.text(0, 0, 13), "POPUP depth 1");
    d.press({key::F5, key::F5});
    EXPECT_EQ(visits, c.visits);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(d.console().tones().size(), c.tones);
    // Closed all the way, the key opens its screen again from the menu.
    while (depth > 0) d.press(key::Esc);
    ASSERT_TRUE(d.on_main_menu(7, "  Stand-in Screen   "));
    EXPECT_TRUE(d.term().bound(key::F5));
    d.press(key::F5);
    EXPECT_EQ(d.text(0, 0, 13), "POPUP depth 1");
    EXPECT_EQ(visits, c.visits + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, HotKeyInside,
                         ::testing::Values(
                             // opened once more over itself, each time
                             WhileOpenCase{WhileOpen::Again, 0, 3, 3, 0},
                             // as deep as the row allows, then only the tone
                             WhileOpenCase{WhileOpen::Again, 2, 2, 2, 1},
                             // the key does nothing and the screen waits on
                             WhileOpenCase{WhileOpen::Ignored, 0, 1, 1, 0},
                             // the key is the screen's own: it closes it, and
                             // the next opens it again
                             WhileOpenCase{WhileOpen::Plain, 0, 2, 1, 0}));

// A screen left by a fault (an exception unwinding it) leaves its hot key bound
// and able to open it again.
TEST(ScreenTable, AFaultInAHotKeysScreenLeavesItsBindingInForce) {
    Driver d;
    int runs = 0;
    const ScreenTable table{{.routine = "POPUP",
                             .hot_key = key::F10,
                             .while_open = WhileOpen::Plain,
                             .run = [&runs](shell::App&, const screen::HotKeyContext&) {
                                 if (++runs == 1) throw std::runtime_error("fault");
                             }}};
    d.run([&](shell::App& app) {
        shell::bind_hot_keys(app, table);
        app.term.feed(key::F10);
        try {
            app.term.wait_key();
        } catch (const std::runtime_error&) {
        }
        return app.term.bound(key::F10) && app.term.serve_hotkey(key::F10, {}) ? 1 : 0;
    });
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(runs, 2);
}

}  // namespace
