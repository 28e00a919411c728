/*
 * Keys are put into a terminal's buffer ahead of a wait, and the wait runs the actions of the
 * bound keys it meets and returns the first unbound one. The tests follow what such an action is
 * told about the waiting routine, how its use of the screen's save slot stays apart from the
 * routine's own, and how routine frames are recorded when an exception unwinds them. The echo test
 * goes through a Driver instead, because it reads the screen while the program is still waiting.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "screen/headless_console.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "support/driver.h"

namespace {

namespace key = screen::key;

// Keys fed into the buffer are taken by the waits without the console, so these
// run on the test thread.
struct Waits : ::testing::Test {
    screen::HeadlessConsole console;
    // Takes the console declared above, so the order of these two members matters: members are
    // built in the order they are declared.
    screen::Term term{console};
    std::string text(int row, int col, int len) const {
        return term.screen().text_at(row, col, len);
    }
};

TEST_F(Waits, UnboundKeysAreReturnedAndBoundOnesRunTheirAction) {
    std::vector<screen::HotKeyContext> seen;
    term.bind(key::F10, [&](const screen::HotKeyContext& ctx) { seen.push_back(ctx); });
    // The first wait takes F10, runs its action and returns F1; the second takes the other F10 and
    // returns 'a', so seen grows by one per wait.
    for (int k : {key::F10, key::F1, key::F10, int{'a'}}) term.feed(k);
    EXPECT_EQ(term.wait_key("var"), key::F1);  // F1 is not bound here
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(term.wait_key("var"), 'a');
    EXPECT_EQ(seen.size(), 2u);
    term.unbind(key::F10);
    term.feed(key::F10);
    EXPECT_EQ(term.wait_key(), key::F10);
    // The raw wait serves no hot key.
    term.bind(key::F2, [&](const screen::HotKeyContext& ctx) { seen.push_back(ctx); });
    term.feed(key::F2);
    EXPECT_EQ(term.wait_raw(), key::F2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Waits, TheContextNamesTheInnermostRoutineItsLineAndTheVariable) {
    std::vector<screen::HotKeyContext> seen;
    term.bind(key::F1, [&](const screen::HotKeyContext& ctx) { seen.push_back(ctx); });
    screen::Routine outer(term, "PAYMENT", 10);
    {
        screen::Routine inner(term, "RDY", 20);
        inner.at(25);
        term.feed(key::F1);
        // The hot key does not end the wait, so an unbound key has to follow it or the wait would
        // find the buffer empty.
        term.feed(key::Enter);
        term.wait_key("answer");
    }
    // The inner routine has gone out of scope, so the context falls back to PAYMENT at its
    // starting line, 10, and a wait without a name gives an empty var.
    term.feed(key::F1);
    term.feed(key::Enter);
    term.wait_key();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].routine, "RDY");
    EXPECT_EQ(seen[0].line, 25);
    EXPECT_EQ(seen[0].var, "answer");
    EXPECT_EQ(seen[1].routine, "PAYMENT");
    EXPECT_EQ(seen[1].line, 10);
    EXPECT_EQ(seen[1].var, "");
}

// A routine saves the screen and draws over it; while it waits, a hot-key
// action saves and restores the screen itself. The routine's own restore must
// still bring back what it saved.
TEST_F(Waits, ARoutinesSavedScreenSurvivesAHotKeyThatUsesTheSlot) {
    term.say(0, 0, "ORIGINAL");
    term.set_cursor(3, 4);
    term.save_screen();
    term.say(0, 0, "ROUTINE ");
    const screen::Screen routine_screen = term.screen();

    bool ran = false;
    term.bind(key::F5, [&](const screen::HotKeyContext&) {
        term.save_screen();
        term.cls();
        term.say(0, 0, "HOT KEY");
        term.feed('x');
        EXPECT_EQ(term.wait_key(), 'x');  // the action waits too
        term.restore_screen();
        // The action's restore has emptied the slot here, yet the routine's restore after the wait
        // still finds ORIGINAL: the wait has to put the routine's slot back once the action ends.
        EXPECT_FALSE(term.screen().slot_full());
        ran = true;
        term.feed(key::Enter);  // for the routine's wait, which goes on
    });
    term.feed(key::F5);
    EXPECT_EQ(term.wait_key(), key::Enter);
    ASSERT_TRUE(ran);
    EXPECT_EQ(term.screen(), routine_screen);  // the action put back what it covered

    term.restore_screen();
    EXPECT_EQ(text(0, 0, 8), "ORIGINAL");
    EXPECT_EQ(term.screen().cursor_row(), 3);
    EXPECT_EQ(term.screen().cursor_col(), 4);
    EXPECT_FALSE(term.screen().slot_full());
}

TEST_F(Waits, ARoutineWithNothingSavedStaysWithNothingSaved) {
    term.bind(key::F5, [&](const screen::HotKeyContext&) { term.save_screen(); });  // left saved
    term.feed(key::F5);
    term.feed('y');
    // The save made by the action must not outlive it: the routine had an empty slot before the
    // wait and finds it empty afterwards.
    term.wait_key();
    EXPECT_FALSE(term.screen().slot_full());
}

TEST_F(Waits, FramesUnwoundByAnExceptionAreRecordedInnermostFirst) {
    auto run = [&] {
        screen::Routine a(term, "MAIN", 63);
        screen::Routine b(term, "PAYMENT", 120);
        b.at(125);
        screen::Routine c(term, "PRTOUT", 40);
        throw std::runtime_error("disk full");
    };
    EXPECT_THROW(run(), std::runtime_error);
    // Destructors run in reverse order, c, b, a, which makes the chain innermost first. PAYMENT
    // appears with 125, the line last given to at(), not the 120 it started with.
    const auto& chain = term.unwound();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].name, "PRTOUT");
    EXPECT_EQ(chain[0].line, 40);
    EXPECT_EQ(chain[1].name, "PAYMENT");
    EXPECT_EQ(chain[1].line, 125);
    EXPECT_EQ(chain[2].name, "MAIN");
    EXPECT_EQ(chain[2].line, 63);
    EXPECT_TRUE(term.frames().empty());
}

TEST_F(Waits, FramesLeftNormallyAreNotRecorded) {
    {
        screen::Routine a(term, "MAIN", 1);
        { screen::Routine b(term, "HELP", 2); }
        EXPECT_EQ(term.frames().size(), 1u);
    }
    EXPECT_TRUE(term.frames().empty());
    EXPECT_TRUE(term.unwound().empty());
}

}  // namespace

namespace {

TEST(KeyWaitEcho, PrintableKeysShowAtTheCursorOthersDoNot) {
    const std::pair<int, std::string> cases[] = {
        {'x', "x"}, {screen::key::Enter, " "}, {screen::key::F5, " "}};
    for (const auto& [key, shown] : cases) {
        testing_support::Driver d;
        int got = 0;
        d.run([&](shell::App& app) {
            app.term.set_cursor(5, 10);
            got = app.term.wait_key_echo();
            // Keeps the program at a wait after the echo, so the screen can be read before the
            // program ends.
            app.term.wait_raw();
            return 0;
        });
        d.press(key);
        EXPECT_EQ(got, key);
        EXPECT_EQ(d.text(5, 10, 1), shown);
    }
}

}  // namespace
