/*
 * Runs the toolkit's drawing and dialog routines inside small programs given to a Driver, then
 * checks the simulated screen of 25 rows by 80 columns cell by cell. Each program draws and comes
 * to a wait for a key, where run() hands control back to the test; press() lets it go on to its
 * next wait or its end. Many programs first lay down a known pattern, so that a changed or
 * unrestored cell can be told from an untouched one. The test of notices that do not wait reads
 * what the terminal was sent while the program was still running.
 */
#include "shell/toolkit.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/driver.h"
#include "values/number_format.h"

namespace {

using testing_support::Driver;

TEST(Center, WholePartOfHalfTheRest) {
    // The column is (80 - length) / 2 rounded down: 51 leaves 29 and gives 14, 79 leaves 1 and
    // gives 0, and an empty text gives 40.
    const std::pair<int, int> cases[] = {{80, 0}, {79, 0}, {51, 14}, {8, 36}, {31, 24}, {0, 40}};
    for (auto [len, col] : cases)
        EXPECT_EQ(shell::CENTER(std::string(static_cast<std::size_t>(len), 'x')), col) << len;
}

// Fills the screen with distinct characters so that a change of character shows.
void pattern(shell::App& app) {
    // The letters repeat every 26 cells, but neighbours across and down differ, so a shift by one
    // cell shows. The attribute 0x1E is not the shadow's 8.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            app.term.screen().set(r, c, {static_cast<std::uint8_t>('A' + (r + c) % 26), 0x1E});
}

TEST(Shadowbox, ChangesOnlyAttributesOfItsArea) {
    Driver d;
    d.run([](shell::App& app) {
        pattern(app);
        shell::SHADOWBOX(app, 6, 20, 20, 59, "N");
        app.term.wait_key();
        return 0;
    });
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            // The shaded area is the given box moved one row down and one column right: 6,20 to
            // 20,59 becomes 7,21 to 21,60.
            bool inside = r >= 7 && r <= 21 && c >= 21 && c <= 60;
            // ASSERT stops at the first wrong cell, where EXPECT could report up to 2000 of them.
            ASSERT_EQ(d.attr(r, c), inside ? 8 : 0x1E) << r << "," << c;
            ASSERT_EQ(d.screen().at(r, c).ch, 'A' + (r + c) % 26);
        }
    }
}

TEST(Shadowbox, ClipsAtTheLastRowAndColumn) {
    Driver d;
    d.run([](shell::App& app) {
        pattern(app);
        shell::SHADOWBOX(app, 20, 70, 24, 79, "N");
        app.term.wait_key();
        return 0;
    });
    // Moved by one, the box would end at row 25, column 80, both off the screen; the shading stops
    // at 24 and 79.
    EXPECT_TRUE(d.attrs_are(21, 71, 24, 79, 8));
    EXPECT_EQ(d.attr(20, 79), 0x1E);
    EXPECT_EQ(d.attr(21, 70), 0x1E);
}

TEST(Anyhead, LegendsOnRow24) {
    // The two red flags tell whether that legend is drawn in 0x4E or 0x1E; blank means that row 24
    // carries no legend at all.
    struct Case {
        const char* legend;
        bool help_red, quit_red, blank;
    };
    const Case cases[] = {
        {"F1", true, true, false}, {"F2", false, false, false}, {"F3", false, false, true}};
    for (const auto& c : cases) {
        // A new Driver for each case, so no legend is left over from the case before.
        Driver d;
        d.run([&](shell::App& app) {
            pattern(app);
            shell::ANYHEAD(app, "Loan Payment Calculation", c.legend);
            app.term.wait_key();
            return 0;
        });
        EXPECT_EQ(d.text(3, 28, 24), "Loan Payment Calculation");
        EXPECT_EQ(d.attr(3, 28), 0x0E);  // BLKYEL: GR+/N+
        EXPECT_EQ(d.row(23), [] {
            std::string s;
            for (int i = 0; i < 80; ++i) s += "─";
            return s;
        }());
        if (c.blank) {
            EXPECT_EQ(d.row(24), std::string(80, ' '));
            EXPECT_EQ(d.screen().cursor_row(), 24);
            // With an empty row there are no legend colours to check.
            continue;
        }
        EXPECT_EQ(d.text(24, 1, c.help_red ? 7 : 13), c.help_red ? "F1=HELP" : "F2=OTHER HELP");
        EXPECT_EQ(d.attr(24, 1), c.help_red ? 0x4E : 0x1E);
        EXPECT_EQ(d.text(24, 33, 14), "F5=CHG PRINTER");
        // The printer legend is red under both F1 and F2, so it needs no flag in the table.
        EXPECT_EQ(d.attr(24, 33), 0x4E);
        EXPECT_EQ(d.attr(24, 72), c.quit_red ? 0x4E : 0x1E);
    }
}

TEST(Errmess, BoxWaitsThroughAHotKeyAndPutsTheScreenBack) {
    Driver d;
    std::vector<screen::HotKeyContext> seen;
    const std::string message(51, 'm');
    d.run([&](shell::App& app) {
        app.term.set_colour(app.colours.MNORMAL);
        pattern(app);
        // The handler opens a second box while the first still waits, so the two are nested and
        // must close in reverse order.
        app.term.bind(screen::key::F1, [&](const screen::HotKeyContext& ctx) {
            seen.push_back(ctx);
            shell::ERRMESS(app, "No Help Available on this screen !", 13);
        });
        // This call passes 12 and the inner one 13, yet both messages are expected on row 12.
        shell::ERRMESS(app, message, 12);
        app.term.wait_key();
        return 0;
    });
    EXPECT_EQ(d.text(12, 14, 51), message);
    EXPECT_EQ(d.text(14, 24, 32), " Press any key to continue . . .");
    EXPECT_EQ(d.attr(12, 3), 0x5F);  // MMESS1: W+/RB
    EXPECT_TRUE(d.attrs_are(15, 5, 16, 74, 8));
    d.press(screen::key::F1);
    // Guards the reading of seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].routine, "ERRMESS");
    EXPECT_EQ(d.text(12, 23, 34), "No Help Available on this screen !");
    d.press('x');  // closes the inner box
    EXPECT_EQ(d.text(12, 14, 51), message);
    d.press('x');  // closes the outer box: the screen is as before it
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(d.screen().at(r, c).ch, 'A' + (r + c) % 26);
    // The shadows changed attributes only, so comparing characters would not show one left behind.
    EXPECT_TRUE(d.attrs_are(0, 0, 24, 79, 0x1E));
}

// A message too long for one line of the box loses nothing: it goes on in the
// row under it, and a longer one (or one of several lines) grows the box upwards.
TEST(Errmess, LongMessagesAreShownWhole) {
    const std::string cause =
        "Cannot write to the printer /var/spool/pelverin/lpt1.out: No space left on device";
    struct Case {
        std::string message;
        std::vector<std::string> lines;
        int top;  // the box's first row
    };
    const Case cases[] = {
        {"Error in printing: " + cause,
         {"Error in printing: Cannot write to the printer",
          "/var/spool/pelverin/lpt1.out: No space left on device"},
         11},
        {"Error in creating file REP.PRN\n" + cause + "\nThe old file is kept.",
         {"Error in creating file REP.PRN",
          "Cannot write to the printer /var/spool/pelverin/lpt1.out: No space", "left on device",
          "The old file is kept."},
         9},
        // A line is never wider than the box: 70 characters would run past it.
        {"Error in printing: cannot write to the printer /var/spool/lpt1.out: No space left on "
         "device",
         {"Error in printing: cannot write to the printer /var/spool/lpt1.out:",
          "No space left on device"},
         11},
        // A path longer than a line breaks after one of its folders.
        {"Cannot create /home/someone/reports/for-the-year/of-the-loan-on-the-house/"
         "with-the-bank/REPORT.PRN",
         {"Cannot create", "/home/someone/reports/for-the-year/of-the-loan-on-the-house/",
          "with-the-bank/REPORT.PRN"},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Driver d;
        d.run([&](shell::App& app) {
            pattern(app);
            shell::ERRMESS(app, c.message, 12);
            return 0;
        });
        // The last line of a message stands on row 13, just above the prompt on row 14. The top is
        // therefore 13 less the number of lines: 11 for two, 10 for three, 9 for four.
        const int first = c.top + 1;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const int row = first + static_cast<int>(i);
            // Reads columns 3 to 72, the width of the box, and drops the blanks that centre the
            // line.
            EXPECT_EQ(values::trim(d.text(row, 3, 70)), c.lines[i]) << "row " << row;
            // The widest line that passes has 67 characters: it starts at column 6 and ends at 72,
            // the last of the box. With 68 it would still start at 6 and end at 73.
            EXPECT_LE(shell::CENTER(c.lines[i]) + static_cast<int>(c.lines[i].size()), 73)
                << "past the box: " << c.lines[i];
            // Trimming hid the position, so the first letter is looked up at its centred column.
            EXPECT_EQ(d.text(row, shell::CENTER(c.lines[i]), 1), c.lines[i].substr(0, 1));
        }
        EXPECT_TRUE(d.attrs_are(c.top, 3, 14, 72, 0x5F));
        EXPECT_EQ(d.attr(c.top - 1, 3), 0x1E);  // the pattern above the box
        EXPECT_EQ(d.text(14, 24, 32), " Press any key to continue . . .");
        d.press(' ');
        // ERRMESS does the only waiting in this program, so one key ends it.
        ASSERT_TRUE(d.finished());
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col)
                ASSERT_EQ(d.screen().at(r, col).ch, 'A' + (r + col) % 26);
    }
}

TEST(Rdy, AnswersFromTheKeys) {
    struct Case {
        // Pressed in order; only the last one may end the question.
        std::vector<int> keys;
        std::string answer;
    };
    // The field starts with Y, so Enter or Esc alone answers Y, and a small letter comes back as a
    // capital. After a refused x, Esc still gives Y, but Enter does not leave the field until a
    // valid letter is typed.
    const Case cases[] = {
        {{'n'}, "N"},
        {{'Y'}, "Y"},
        {{screen::key::Enter}, "Y"},
        {{screen::key::Esc}, "Y"},
        {{'x', screen::key::Esc}, "Y"},
        {{'x', 'n'}, "N"},
        {{'x', screen::key::Enter, 'n'}, "N"},
    };
    for (const auto& c : cases) {
        Driver d;
        std::string got;
        d.run([&](shell::App& app) {
            got = shell::RDY(app, "Calculate Amortization Table");
            return 0;
        });
        // c = 26, n = 28: the box from column 21 to 59, the answer at 55.
        EXPECT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
        // The box leaves five columns on each side: 26 - 5 = 21 for the left edge and 26 + 28 + 5
        // = 59 for the right. The answer stands one blank after the text, at 26 + 28 + 1 = 55.
        EXPECT_EQ(d.text(10, 21, 1), "╔");
        EXPECT_EQ(d.text(13, 59, 1), "╝");
        EXPECT_EQ(d.text(11, 55, 1), "Y");
        EXPECT_EQ(d.attr(11, 55), 0x47);  // being edited: W/R
        // Stops before the last key, and does not run at all for a case of one key.
        for (std::size_t k = 0; k + 1 < c.keys.size(); ++k) {
            d.press(c.keys[k]);
            EXPECT_FALSE(d.finished()) << "refused letter must keep the cursor in the field";
        }
        d.press(c.keys.back());
        // The program sets got only when RDY returns, so it must have finished before the answer
        // is compared.
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(got, c.answer);
    }
}

TEST(MessageBoxes, MessGivebboxAndWrtmsgGeometry) {
    Driver d;
    d.run([](shell::App& app) {
        pattern(app);
        shell::MESS(app, "Writing to file X.PRN please wait . . .", 11);
        // Read before restore_screen() below: MESS itself has to have put the old screen into the
        // slot.
        bool saved = app.term.screen().slot_full();
        app.term.wait_key();
        app.term.restore_screen();
        shell::GIVEBOX(app, 15, 10, 17, 70, app.colours.MCHOICE);
        shell::WRTMSG(app, "Hello");
        app.term.wait_key();
        // Carries the state of the slot out as the exit code, 0 for a full one.
        return saved ? 0 : 1;
    });
    // n = 39, c = 20: box columns 15 to 64, rows 10 to 12.
    EXPECT_EQ(d.text(11, 20, 39), "Writing to file X.PRN please wait . . .");
    EXPECT_EQ(d.text(10, 15, 1), "╔");
    EXPECT_EQ(d.text(12, 64, 1), "╝");
    // The part of the shadow just past the lower right corner of the box at 12,64.
    EXPECT_TRUE(d.attrs_are(13, 65, 13, 67, 8));
    d.press(' ');
    // The program has not ended: it stands at its second wait, with the other two boxes drawn.
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(d.text(15, 10, 1), "╔");
    EXPECT_EQ(d.attr(16, 11), 0x3F);  // MCHOICE: W+/BG+
    EXPECT_TRUE(d.attrs_are(18, 12, 19, 72, 8));
    EXPECT_EQ(d.text(11, 37, 5), "Hello");
    // Five letters centre at column 37, and the edge is five columns before them.
    EXPECT_EQ(d.text(10, 32, 1), "╔");
    d.press(' ');
    EXPECT_EQ(d.result(), 0);
}

// The notices that do not wait stand on the terminal while the work after them
// runs, before any key is awaited.
TEST(MessageBoxes, MessAndWrtmsgReachTheTerminalAtOnce) {
    Driver d;
    // Filled while the program runs, since it ends without a wait and the notices could not be
    // caught from outside.
    screen::Screen during_mess, during_wrtmsg;
    d.run([&](shell::App& app) {
        pattern(app);
        // Sends the bare pattern first, so a notice found on the terminal afterwards was sent by
        // the call that drew it.
        app.term.present();
        shell::MESS(app, "Writing to file X.PRN please wait . . .", 11);
        during_mess = d.console().presented();
        app.term.restore_screen();
        shell::WRTMSG(app, "Hello");
        during_wrtmsg = d.console().presented();
        return 0;
    });
    // No key was pressed, so neither notice waited for one.
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(during_mess.text_at(11, 20, 39), "Writing to file X.PRN please wait . . .");
    EXPECT_EQ(during_mess.text_at(10, 15, 1), "╔");
    EXPECT_EQ(during_wrtmsg.text_at(11, 37, 5), "Hello");
}

}  // namespace

namespace {

TEST(Errmess, KeepsWhatTheCallerHadSavedInTheSlot) {
    testing_support::Driver d;
    bool restored_caller = false;
    d.run([&](shell::App& app) {
        pattern(app);
        app.term.save_screen();  // the caller's screen, as a "please wait" notice keeps it
        app.term.say(0, 0, "NOTICE");
        // ERRMESS has to save and put back the screen under its box without losing what the slot
        // already holds.
        shell::ERRMESS(app, "Error in creating file NODIR/REP.PRN", 12);
        app.term.restore_screen();
        // The pattern has A at 0,0, while a slot overwritten with the later screen would bring
        // back the N of NOTICE.
        restored_caller = app.term.screen().at(0, 0).ch == 'A';
        app.term.wait_key();
        return 0;
    });
    // Closes the box; the program then restores, sets the flag and stops at its own wait, where
    // the screen is read.
    d.press(' ');
    EXPECT_TRUE(restored_caller);
    EXPECT_EQ(d.text(0, 0, 6), "ABCDEF");
}

}  // namespace
