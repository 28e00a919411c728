/*
 * Checks the mouse helpers against the emulated driver of a FakeMachine, which logs each call with
 * its registers. Positions are text rows and columns to the callers and pixels to the driver,
 * eight to a cell. The later tests cover what is remembered between calls: whether the reset has
 * worked, whether the mouse is switched off, and the assist value. MOUSEKEY joins mouse and
 * keyboard: it turns a click into a key, puts it in the keyboard queue and takes it out again.
 */
#include "pc/mouse.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "pc/fake_machine.h"

namespace {

using pc::FakeMachine;
using pc::kMouseDriver;
using pc::Registers;

TEST(MouseDriverCalls, ResetButtonsAndState) {
    FakeMachine pc;
    EXPECT_TRUE(pc::MOUSEINIT(pc));
    EXPECT_EQ(pc::MOUSEBTNS(pc), 3);
    pc.mouse_buttons = 2;
    EXPECT_EQ(pc::MOUSEBTNS(pc), 2);
    pc.mouse_buttons = 5;
    // A count of 5 is reported as 2, and so is a missing driver at the end of this test.
    EXPECT_EQ(pc::MOUSEBTNS(pc), 2);

    struct Case {
        unsigned held;
        int state;
        bool left, right, middle;
    };
    // Bit 0 is the left button, bit 1 the right and bit 2 the middle. Higher bits are dropped, so
    // FFh reads as 7.
    for (const Case& c : {Case{0, 0, false, false, false}, Case{1, 1, true, false, false},
                          Case{2, 2, false, true, false}, Case{4, 4, false, false, true},
                          Case{3, 3, true, true, false}, Case{0xFF, 7, true, true, true}}) {
        pc.buttons = c.held;
        EXPECT_EQ(pc::MOUSESTATE(pc), c.state);
        EXPECT_EQ(pc::MOUSELEFT(pc), c.left);
        EXPECT_EQ(pc::MOUSERIGHT(pc), c.right);
        EXPECT_EQ(pc::MOUSEMIDDL(pc), c.middle);
    }

    pc.mouse_present = false;
    EXPECT_FALSE(pc::MOUSEINIT(pc));
    EXPECT_EQ(pc::MOUSEBTNS(pc), 2);
}

// The driver keeps a counter, not a flag. After the reset one show is enough; two hides then need
// two shows, so the first of them leaves the cursor hidden.
TEST(MouseDriverCalls, CursorShownAfterAsManyShowsAsHides) {
    FakeMachine pc;
    pc::MOUSEINIT(pc);
    EXPECT_FALSE(pc.mouse_driver().cursor_shown());
    pc::MOUSESHOW(pc);
    EXPECT_TRUE(pc.mouse_driver().cursor_shown());
    pc::MOUSEHIDE(pc);
    pc::MOUSEHIDE(pc);
    pc::MOUSESHOW(pc);
    EXPECT_FALSE(pc.mouse_driver().cursor_shown());
    pc::MOUSESHOW(pc);
    EXPECT_TRUE(pc.mouse_driver().cursor_shown());
}

TEST(MousePosition, RowTenIsPixelRowEighty) {
    FakeMachine pc;
    pc::MOUSEINIT(pc);
    pc.calls.clear();
    EXPECT_EQ(pc::MOUSEROW(pc, 10), 10);
    // Setting a position needs both coordinates, so MOUSEROW first reads the pointer to keep its
    // column, then sets it, then reads again to return where it really is. Column 320 is 40 × 8.
    ASSERT_EQ(pc.calls.size(), 3u);
    EXPECT_EQ(pc.calls[0].in.ax, 3);
    EXPECT_EQ(pc.calls[1].in.ax, 4);
    EXPECT_EQ(pc.calls[1].in.cx, 320);  // the column kept
    EXPECT_EQ(pc.calls[1].in.dx, 80);
    EXPECT_EQ(pc.calls[2].in.ax, 3);
    EXPECT_EQ(pc.mouse_driver().y(), 80);

    EXPECT_EQ(pc::MOUSECOL(pc, 79), 79);
    EXPECT_EQ(pc.calls_of(kMouseDriver, 4).back().cx, 632);
    EXPECT_EQ(pc.calls_of(kMouseDriver, 4).back().dx, 80);
    EXPECT_EQ(pc::MOUSEROW(pc), 10);
    EXPECT_EQ(pc::MOUSECOL(pc), 79);

    // Where the device moves, the driver follows.
    pc.move_mouse(3, 7);
    EXPECT_EQ(pc::MOUSEROW(pc), 3);
    EXPECT_EQ(pc::MOUSECOL(pc), 7);
}

TEST(MousePosition, AreaKeepsThePointerInside) {
    FakeMachine pc;
    pc::MOUSEINIT(pc);
    pc.calls.clear();
    pc::MOUSEAREA(pc, 5, 9, 21, 71);
    // The arguments are top, left, bottom and right. Rows 5 to 21 become 40 to 168 in call 8,
    // columns 9 to 71 become 72 to 568 in call 7.
    ASSERT_EQ(pc.calls.size(), 2u);
    EXPECT_EQ(pc.calls[0].in, (Registers{.ax = 8, .cx = 40, .dx = 168}));
    EXPECT_EQ(pc.calls[1].in, (Registers{.ax = 7, .cx = 72, .dx = 568}));
    // The result is the place reached, not the one asked for: row 0 is held at 5.
    EXPECT_EQ(pc::MOUSEROW(pc, 0), 5);
    EXPECT_EQ(pc::MOUSECOL(pc, 79), 71);
    pc.move_mouse(24, 0);
    EXPECT_EQ(pc::MOUSEROW(pc), 21);
    EXPECT_EQ(pc::MOUSECOL(pc), 9);
}

// The driver ANDs the cell with the screen mask, then XORs it with the cursor mask. FF00h clears
// the character and keeps the colours, so 7FDBh puts in DBh and inverts them; FFFFh with 7F00h
// keeps the character and only inverts the colours.
TEST(MouseCursor, CharacterOrInvertedCellAndTheCheckMark) {
    FakeMachine pc;
    pc::MOUSEINIT(pc);
    pc::MOUSECHAR(pc, 0x1DB);  // only the low byte counts
    EXPECT_EQ(pc.mouse_driver().screen_mask(), 0xFF00);
    EXPECT_EQ(pc.mouse_driver().cursor_mask(), 0x7FDB);
    pc::MOUSECHAR(pc);
    EXPECT_EQ(pc.mouse_driver().screen_mask(), 0xFFFF);
    EXPECT_EQ(pc.mouse_driver().cursor_mask(), 0x7F00);

    pc.calls.clear();
    // Shows the check mark, then goes back to the inverted cell, whatever cursor was set before.
    pc::MOUSECHECK(pc);
    ASSERT_EQ(pc.calls.size(), 2u);
    EXPECT_EQ(pc.calls[0].in, (Registers{.ax = 0x0A, .cx = 0xFF00, .dx = 0x7FFB}));
    EXPECT_EQ(pc.calls[1].in, (Registers{.ax = 0x0A, .cx = 0xFFFF, .dx = 0x7F00}));
    EXPECT_EQ(pc.tick_count, 1u);  // a tick between them
}

TEST(MouseModule, ThereSetAndTheResetTriedUntilItWorks) {
    FakeMachine pc;
    pc.mouse_present = false;
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc.calls_of(kMouseDriver, 0).size(), 2u);  // a failed reset is tried again
    pc.mouse_present = true;
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc.calls_of(kMouseDriver, 0).size(), 3u);  // a good one is not repeated

    // MOUSESET returns whether the mouse was switched off before the call, so false here means it
    // is on.
    EXPECT_FALSE(pc::MOUSESET(pc));  // no argument: reports, changes nothing
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_FALSE(pc::MOUSESET(pc, false));
    const auto calls = pc.calls.size();
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc.calls.size(), calls);  // off: the driver is not asked
    EXPECT_TRUE(pc::MOUSESET(pc));
    EXPECT_TRUE(pc::MOUSESET(pc, true));  // it had been off
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_FALSE(pc::MOUSESET(pc));
}

TEST(MouseModule, SwitchedOffBeforeTheFirstLookTheDriverIsAskedOnceBackOn) {
    FakeMachine pc;
    pc::MOUSESET(pc, false);
    EXPECT_FALSE(pc::MOUSETHERE(pc));
    EXPECT_TRUE(pc.calls.empty());
    EXPECT_TRUE(pc::MOUSESET(pc, true));
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc.calls_of(kMouseDriver, 0).size(), 1u);
}

TEST(MouseModule, AssistKeepsAnyValue) {
    using pc::MouseAssist;
    FakeMachine pc;
    EXPECT_EQ(pc::MOUSEASSIS(pc), MouseAssist{false});
    // Setting a value returns the one it replaces.
    EXPECT_EQ(pc::MOUSEASSIS(pc, MouseAssist{std::string("help")}), MouseAssist{false});
    EXPECT_EQ(pc::MOUSEASSIS(pc), MouseAssist{std::string("help")});
    EXPECT_EQ(pc::MOUSEASSIS(pc, MouseAssist{2.5}), MouseAssist{std::string("help")});
    EXPECT_EQ(pc::MOUSEASSIS(pc), MouseAssist{2.5});
}

struct Click {
    const char* name;
    // One entry for each read of the buttons, so the script fixes at which read a button goes up.
    std::deque<unsigned> script;
    int key;
    std::size_t reads;  // the mouse reads before the key was put in
};

class MouseKey : public ::testing::TestWithParam<Click> {};

// Each entry of keys_put pairs a key with the number of driver calls made before it, which proves
// the order: for "left" that is the reset and six reads, 7.
TEST_P(MouseKey, AClickIsAKeyOnceTheButtonIsUp) {
    const Click& c = GetParam();
    FakeMachine pc;
    pc.button_script = c.script;
    EXPECT_EQ(pc::MOUSEKEY(pc), c.key);
    ASSERT_EQ(pc.keys_put.size(), 1u);
    EXPECT_EQ(pc.keys_put[0].first, c.key);
    // The reset, then the reads; the key only after the read that found it up.
    EXPECT_EQ(pc.keys_put[0].second, 1 + c.reads);
    EXPECT_EQ(pc.calls_of(kMouseDriver, 3).size(), c.reads);
    EXPECT_TRUE(pc.keys.empty());
}

// The right button goes before the left: with {3, 3, 1, 0} it is up at the third read, and the key
// is 27 though the left is still held. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseKey,
                         ::testing::Values(Click{"left", {0, 0, 1, 1, 1, 0}, 13, 6},
                                           Click{"right", {2, 0}, 27, 2},
                                           Click{"both", {3, 3, 1, 0}, 27, 3},
                                           Click{"middle", {4, 4, 0}, 32, 3},
                                           Click{"left_after_right_is_up", {3, 1, 1, 0}, 27, 2}),
                         [](const ::testing::TestParamInfo<Click>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(MouseKeyWaits, AKeyAlreadyThereComesFirstAndWithoutAMouseTheKeyIsAwaited) {
    FakeMachine pc;
    pc.keys = {'x'};
    pc.buttons = 1;
    EXPECT_EQ(pc::MOUSEKEY(pc), 'x');
    // The queue is looked at before the buttons, so the held left button was never read.
    EXPECT_TRUE(pc.calls_of(kMouseDriver, 3).empty());

    FakeMachine none;
    none.mouse_present = false;
    none.keys = {-9};  // F10 too is a key here, not a hot key
    EXPECT_EQ(pc::MOUSEKEY(none), -9);
    EXPECT_THROW(pc::MOUSEKEY(none), std::logic_error);  // it waits for a key
}

TEST(MouseKeyWaits, NothingHappeningSleepsBetweenLooks) {
    FakeMachine pc;
    pc.button_script = {0, 0, 0, 0, 1, 0};
    EXPECT_EQ(pc::MOUSEKEY(pc), 13);
    // The four reads that find nothing must each be followed by a pause of at least 10, which
    // keeps the wait from spinning.
    EXPECT_GE(pc.paused.count(), 4 * 10);
}

}  // namespace
