// The host machine over the program's console: the mouse driver reads the
// console's mouse, and a click becomes a key in the term's buffer.
#include "app/host_console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "pc/mouse.h"
#include "screen/headless_console.h"
#include "support/temp_dir.h"

namespace {

using screen::MouseEvent;

MouseEvent at(MouseEvent::Kind kind, int row, int col, unsigned button) {
    return {.kind = kind, .row = row, .col = col, .button = button};
}

TEST(HostConsole, TheMouseDriverReadsTheConsolesMouse) {
    screen::HeadlessConsole console;
    screen::Term term(console);
    platform::Clock clock;
    testing_support::TempDir folder;
    pc::HostMachine pc(clock, app::host_console(term), folder.path());

    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_FALSE(console.mouse_reporting());
    EXPECT_EQ(pc::MOUSESTATE(pc), 0);
    EXPECT_TRUE(console.mouse_reporting());

    ASSERT_TRUE(console.send_mouse(at(MouseEvent::Kind::Press, 4, 9, screen::kMouseLeft)));
    EXPECT_EQ(pc::MOUSEROW(pc), 4);
    EXPECT_EQ(pc::MOUSECOL(pc), 9);
    EXPECT_TRUE(pc::MOUSELEFT(pc));

    // A click: Enter once the button is up, in the term's own buffer.
    auto key = std::async(std::launch::async, [&] { return pc::MOUSEKEY(pc); });
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(key.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    console.send_mouse(at(MouseEvent::Kind::Release, 4, 9, screen::kMouseLeft));
    ASSERT_EQ(key.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(key.get(), 13);
    // The mouse events went by; no key is left over.
    EXPECT_EQ(term.inkey(), 0);

    console.send('k');
    EXPECT_EQ(pc::MOUSEKEY(pc), 'k');
}

// With mouse use off for the run the mouse is the terminal's: the driver finds
// none (the statistics window says so), and asking leaves the terminal's
// reporting off.
TEST(HostConsole, MouseUseOffLeavesTheMouseToTheTerminal) {
    screen::HeadlessConsole console;
    screen::Term term(console);
    term.set_mouse_use(false);
    platform::Clock clock;
    testing_support::TempDir folder;
    pc::HostMachine pc(clock, app::host_console(term), folder.path());
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc::MOUSESTATE(pc), 0);
    EXPECT_FALSE(console.mouse_reporting());
    EXPECT_FALSE(console.send_mouse(at(MouseEvent::Kind::Press, 4, 9, screen::kMouseLeft)));
    term.feed('q');
    EXPECT_EQ(pc::MOUSEKEY(pc), 'q');  // the plain key wait
}

TEST(HostConsole, AConsoleWithoutAMouseHasNoDriver) {
    screen::HeadlessConsole console;
    console.set_has_mouse(false);
    screen::Term term(console);
    platform::Clock clock;
    testing_support::TempDir folder;
    pc::HostMachine pc(clock, app::host_console(term), folder.path());
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    term.feed('q');
    EXPECT_EQ(pc::MOUSEKEY(pc), 'q');  // the plain key wait
}

}  // namespace
