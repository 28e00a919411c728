#include "screen/guards.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "screen/headless_console.h"
#include "screen/term.h"

namespace {

using screen::CursorShape;

struct Guards : ::testing::Test {
    screen::HeadlessConsole console;
    screen::Term term{console};
    std::string text(int row, int col, int len) const {
        return term.screen().text_at(row, col, len);
    }
};

// Everything a guard puts back comes back when its scope is cut short by an
// exception, as when it ends normally.
TEST_F(Guards, EveryGuardPutsBackAlsoWhenTheScopeThrows) {
    term.say(3, 5, "BEFORE");
    term.set_cursor(3, 11);
    term.set_colour("W+/B,N/W");
    term.set_cursor_shape(CursorShape::Normal);
    term.settings().confirm = false;
    const auto colour_before = term.colour_state();
    const screen::Screen screen_before = term.screen();

    for (bool cut_short : {false, true}) {
        try {
            screen::SavedScreen saved(term);
            screen::CursorFor hidden(term, CursorShape::None);
            screen::KeptColour colour(term);
            screen::Kept<bool> confirm(term.settings().confirm, true);
            EXPECT_EQ(term.cursor_shape(), CursorShape::None);
            EXPECT_TRUE(term.settings().confirm);
            term.set_colour("R/G");  // a shorter colour string keeps the other pairs
            term.clear(0, 0, 24, 79);
            term.say(3, 5, "DURING");
            if (cut_short) throw std::runtime_error("cut short");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(text(3, 5, 6), "BEFORE") << cut_short;
        EXPECT_EQ(term.screen(), screen_before) << cut_short;
        EXPECT_EQ(term.screen().cursor_col(), 11) << cut_short;
        EXPECT_FALSE(term.screen().slot_full()) << cut_short;
        EXPECT_EQ(term.cursor_shape(), CursorShape::Normal) << cut_short;
        EXPECT_EQ(term.colour(), colour_before.text) << cut_short;
        EXPECT_EQ(term.colours(), colour_before.attrs) << cut_short;
        EXPECT_FALSE(term.settings().confirm) << cut_short;
    }
}

// A box over a "please wait" notice keeps the caller's screen in the slot;
// without keep, the one slot is taken and left empty.
TEST_F(Guards, SavedScreenTakesOrKeepsTheCallersSlot) {
    term.say(0, 0, "CALLER");
    term.save_screen();  // the caller's screen, restored by the caller later
    term.say(0, 0, "NOTICE");
    {
        screen::SavedScreen box(term, screen::SavedScreen::Slot::keep);
        term.say(0, 0, "BOX   ");
    }
    EXPECT_EQ(text(0, 0, 6), "NOTICE");
    term.restore_screen();
    EXPECT_EQ(text(0, 0, 6), "CALLER");

    term.save_screen();
    term.say(0, 0, "NOTICE");
    {
        screen::SavedScreen box(term);
        term.say(0, 0, "BOX   ");
    }
    EXPECT_EQ(text(0, 0, 6), "NOTICE");
    EXPECT_FALSE(term.screen().slot_full());
}

// put_back() restores early; the end of the scope then leaves alone what was
// drawn since. The snapshot does not touch the save slot.
TEST_F(Guards, EarlyPutBackAndSnapshotLeaveTheSlotAlone) {
    term.say(1, 1, "FIRST");
    term.save_screen();
    {
        screen::KeptScreen kept(term);
        term.say(1, 1, "OVER ");
        kept.put_back();
        EXPECT_EQ(text(1, 1, 5), "FIRST");
        term.say(1, 1, "AFTER");
    }
    EXPECT_EQ(text(1, 1, 5), "AFTER");
    EXPECT_TRUE(term.screen().slot_full());

    {
        screen::SavedScreen saved(term);
        term.say(1, 1, "OVER ");
        saved.put_back();
        term.say(1, 1, "LATER");
    }
    EXPECT_EQ(text(1, 1, 5), "LATER");
}

// A cursor shape given for afterwards is set whatever stood before.
TEST_F(Guards, CursorForEndsInTheShapeGivenForAfterwards) {
    term.set_cursor_shape(CursorShape::None);
    {
        screen::CursorFor shown(term, CursorShape::None, CursorShape::Normal);
        EXPECT_EQ(term.cursor_shape(), CursorShape::None);
    }
    EXPECT_EQ(term.cursor_shape(), CursorShape::Normal);
}

}  // namespace
