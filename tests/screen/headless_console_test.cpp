#include "screen/headless_console.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/term.h"

namespace {

using screen::MouseEvent;

MouseEvent press(int row, int col, unsigned button) {
    return {.kind = MouseEvent::Kind::Press, .row = row, .col = col, .button = button};
}

// Sends and reads happen on the test thread here: every read finds its event queued.
TEST(HeadlessMouse, ReportsOnlyOnceSwitchedOnAndKeysPassMouseEvents) {
    screen::HeadlessConsole console;
    EXPECT_FALSE(console.mouse_reporting());
    EXPECT_FALSE(console.send_mouse(press(3, 4, screen::kMouseLeft)));
    EXPECT_EQ(console.mouse_state(), screen::MouseState{});

    console.set_mouse_reporting(true);
    ASSERT_TRUE(console.send_mouse(press(3, 4, screen::kMouseLeft)));
    console.send('a');
    // The state moved on arrival, and the key is still there after looking at it.
    EXPECT_EQ(console.mouse_state().buttons, screen::kMouseLeft);
    EXPECT_EQ(console.mouse_state().row, 3);
    const screen::InputEvent first = console.read_event();
    ASSERT_TRUE(first.mouse);
    EXPECT_EQ(*first.mouse, press(3, 4, screen::kMouseLeft));
    EXPECT_EQ(console.read_event().key, 'a');

    // A key read passes the mouse events before it (a middle click stands for no key).
    console.send_mouse(press(5, 6, screen::kMouseMiddle));
    console.send(screen::key::Enter);
    screen::Term term(console);
    EXPECT_EQ(term.inkey(), screen::key::Enter);
    EXPECT_EQ(term.inkey(), 0);
    EXPECT_EQ(console.mouse_state().buttons, screen::kMouseLeft | screen::kMouseMiddle);
}

TEST(HeadlessMouse, AConsoleWithoutAMouseNeverReports) {
    screen::HeadlessConsole console;
    console.set_has_mouse(false);
    console.set_mouse_reporting(true);
    EXPECT_FALSE(console.mouse_reporting());
    EXPECT_FALSE(console.send_mouse(press(1, 1, screen::kMouseLeft)));
    // A test may still put the mouse where it likes.
    console.set_mouse({.row = 7, .col = 8, .buttons = screen::kMouseMiddle});
    EXPECT_EQ(console.mouse_state().col, 8);
}

}  // namespace
