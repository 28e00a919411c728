// The output screens: the destination menu, the printer-ready check, the file
// name prompt and the table and summary output sequences that run them, driven
// key by key on the headless console.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/deliver.h"
#include "output/dest.h"
#include "writers/print_channel.h"
#include "output/prtout.h"
#include "writers/report.h"
#include "output/sequences.h"
#include "output/write_wait.h"
#include "platform/data_files.h"
#include "platform/file_calls.h"
#include "platform/lpt1.h"
#include "platform/mem_file.h"
#include "platform/write_wait.h"
#include "screen/cp437.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "support/driver.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"
#include "support/temp_dir.h"
#include "values/number_format.h"

namespace {

namespace fs = std::filesystem;
using screen::CursorShape;
using screen::key::Down;
using screen::key::Enter;
using screen::key::Esc;
using testing_support::Driver;

// None of the attributes checked below has this value, so one attribute test tells whether a cell
// was drawn on or left as the caller had it.
constexpr std::uint8_t kPatternAttr = 0x1E;
// A shadow changes the attribute of the cells under it and leaves their characters, so the shadow
// checks compare attributes over an area and then one character with the snapshot.
constexpr std::uint8_t kShadow = 8;
constexpr std::uint8_t kPrintStd = 0x74;  // MPRINT R/W
constexpr std::uint8_t kPrintBar = 0x17;  // MPRINT W/B
constexpr std::uint8_t kMess1 = 0x5F;     // MMESS1 W+/RB
constexpr std::uint8_t kEdit = 0x4F;      // the field being edited, W+/R
constexpr std::uint8_t kChoice = 0x3F;    // MCHOICE W+/BG+
constexpr std::uint8_t kBlkyel = 0x0E;    // BLKYEL GR+/N+

// The text is 67 characters long. It starts in column 1 of row 23, which is where the lengths 67
// and 79 - 67 in the checks come from.
const char* const kNotReady = "Printer Not Ready Please Check . . . ESC to Abort, <CR> to Continue";
// The text is 44 characters long, its last blank included. Drawn from column 18 it ends in column
// 61, so column 62 is a gap and the answer is typed in column 63.
const char* const kOverwrite = "File Already Exists, Overwrite it ? (Y/N) : ";

// Distinct characters everywhere, so that any cell a routine forgets to put back shows.
void pattern(shell::App& app) {
    // Neighbours in a row differ by one letter and each row starts seven letters further on: row 0
    // begins with A, row 1 with H, row 2 with O. A saved area put back one row or one column off
    // therefore does not match.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            app.term.screen().set(
                r, c, {static_cast<std::uint8_t>('A' + (r * 7 + c) % 26), kPatternAttr});
    // The cursor stands away from the corner and from the fields the screens edit, because
    // differs() compares its position too.
    app.term.set_cursor(5, 9);
}

// The first differing cell, or "" when the screen holds the snapshot's cells and cursor.
std::string differs(const screen::Screen& s, const screen::Screen::Snapshot& snap) {
    // The snapshot holds its cells row after row, 80 to a row, so cell 1,0 is at index 80 and cell
    // 24,79 at index 1999. The scan stops at the first difference and returns it as text, which
    // the failing test then prints.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (!(s.at(r, c) == snap.cells[static_cast<std::size_t>(r * 80 + c)]))
                return "cell " + std::to_string(r) + "," + std::to_string(c) + " is '" +
                       s.text_at(r, c, 1) + "'";
    // The cursor is compared after the cells, so "cursor moved" also means that all the cells
    // matched.
    if (s.cursor_row() != snap.row || s.cursor_col() != snap.col) return "cursor moved";
    return "";
}

using testing_support::read_file;
using testing_support::write_file;

// Folder entries come in no fixed order, so the names are sorted before tests compare them with a
// list. Comparing the whole list also shows a temporary file left behind or a file written under
// another name. Subfolders are listed by name and not entered.
std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The result of from_ymd is dereferenced directly, so the arguments have to form a real calendar
// date.
values::Date date(int y, unsigned m, unsigned d) {
    return *values::Date::from_ymd(y, m, d);
}

// A three-payment schedule built by hand.
const values::Table kSchedule = {
    {std::string("   1"), date(2027, 1, 15), 3000.0, 980.5, 25.0, 25.0, 2019.5},
    {std::string("   2"), date(2027, 2, 15), 2019.5, 988.67, 16.83, 41.83, 1030.83},
    {std::string("   3"), date(2027, 3, 15), 1030.83, 1030.83, 8.59, 50.42, 0.0},
};
// One heading for each of the seven cells of a kSchedule row, in the same order. The leading
// blanks are part of the text handed to the report.
const std::vector<std::string> kHeadings = {"Pmt. #",        "  Date",           "    Balance",
                                            "    Principle", "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};

// The literal is split after \x1B because a hex escape takes in every hex digit that follows, and
// E is one. Written together, the two would be read as the single escape 1BE, which does not fit
// in a char.
const std::string kStart =
    "\x1B"
    "E\x1B(s12H";
// Split for the same reason as kStart: the E must not be read as a third hex digit.
const std::string kReset =
    "\x1B"
    "E";

// ---------------------------------------------------------------- DEST

struct DestRun {
    // These start values are ones DEST does not give in the tests: result is a letter afterwards
    // and CH2 is 0 or more, so a value that was never written is noticed.
    char result = 0;
    int CH2 = -1;
    screen::Screen::Snapshot before{};
};

// Returns while the menu is still waiting for a key. The run object is therefore captured by
// reference and has to stay alive until the menu ends, while showk1, a parameter that is gone by
// then, is captured by value.
void start_dest(Driver& d, DestRun& run, bool showk1) {
    d.run([&run, showk1](shell::App& app) {
        pattern(app);
        app.state.SHOWK1 = showk1;
        // Gives the terminal a known colour on entry. The test of the items expects MNORMAL once
        // DEST has returned.
        app.term.set_colour("W/N");
        run.before = app.term.screen().snapshot();
        // The bottom row goes with the number of items. Three items on rows 10 to 12 have the
        // frame's bottom on row 13; four items end on row 13, row 14 stays blank and the bottom is
        // row 15.
        run.result = output::DEST(app, 8, 50, showk1 ? 15 : 13, 70, app.colours.MPRINT, run.CH2);
        return 0;
    });
}

TEST(Dest, BoxShadowTitleAndItems) {
    for (bool showk1 : {false, true}) {
        SCOPED_TRACE(showk1 ? "with WK1" : "without WK1");
        const int bottom = showk1 ? 15 : 13;
        Driver d;
        DestRun run;
        start_dest(d, run, showk1);
        // The menu must still be open here, since what follows reads the box as it stands while
        // DEST waits for a key.
        ASSERT_FALSE(d.finished());
        EXPECT_EQ(d.text(8, 50, 1), "╔");
        EXPECT_EQ(d.text(bottom, 70, 1), "╝");
        EXPECT_EQ(d.text(8, 52, 16), " Output Options ");
        EXPECT_EQ(d.text(8, 51, 1), "═");
        EXPECT_EQ(d.text(8, 68, 3), "══╗");
        EXPECT_EQ(d.attr(8, 50), kPrintStd);
        std::vector<std::string> items = {" To File ", " Printer "};
        // The worksheet item goes in before Quit, so Quit moves from row 12 to row 13 and its
        // number from 3 to 4.
        if (showk1) items.push_back(" WK1 file");
        items.push_back("  Quit   ");
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Items start two rows below the top frame line, so the first is on row 10. Only that
            // one has the bar colour when the menu opens.
            const int row = 10 + static_cast<int>(i);
            EXPECT_EQ(d.text(row, 56, 9), items[i]) << row;
            EXPECT_EQ(d.attr(row, 56), i == 0 ? kPrintBar : kPrintStd) << row;
            EXPECT_EQ(d.text(row, 55, 1), " ");
        }
        // The line character takes several bytes in UTF-8, so the expected text is put together
        // glyph by glyph: columns 51 to 69, which makes 19. A std::string filled with one char
        // could not hold it.
        std::string bottom_line;
        for (int c = 51; c < 70; ++c) bottom_line += "═";
        EXPECT_EQ(d.text(bottom, 51, 19), bottom_line);
        if (showk1) {
            // With four items and the bottom on row 15, row 14 inside the frame has no item and
            // must be blank.
            EXPECT_EQ(d.text(14, 51, 19), std::string(19, ' '));
        }
        // Shadow: rows top + 2 .. bottom + 2, columns left + 3 .. right + 3; the
        // part outside the frame shows, characters kept.
        EXPECT_TRUE(d.attrs_are(10, 71, bottom + 2, 73, kShadow));
        // For the box that ends on row 13 this is rows 14 and 15, columns 53 to 73. The check
        // before it covers the strip to the right of the frame, columns 71 to 73.
        EXPECT_TRUE(d.attrs_are(bottom + 1, 53, bottom + 2, 73, kShadow));
        // These four cells lie just outside the shadow: above it, to its left, below it and to its
        // right. They must keep the pattern's attribute, so a shadow that is one cell too large
        // fails here.
        EXPECT_EQ(d.attr(9, 71), kPatternAttr);
        EXPECT_EQ(d.attr(bottom + 1, 52), kPatternAttr);
        EXPECT_EQ(d.attr(bottom + 3, 60), kPatternAttr);
        EXPECT_EQ(d.attr(12, 74), kPatternAttr);
        EXPECT_EQ(d.screen().at(bottom + 1, 60).ch,
                  run.before.cells[static_cast<std::size_t>((bottom + 1) * 80 + 60)].ch);
        // CH2 is already 1 while the menu waits: DEST writes the number of the highlighted item
        // through the reference and not only when it returns.
        EXPECT_EQ(run.CH2, 1);
    }
}

// CH2 counts items by position, so the same letter can come with different numbers: Quit is 3
// without the worksheet item and 4 with it. Esc also gives Q but leaves CH2 at 0, which is how a
// caller can tell the two apart.
TEST(Dest, ItemsGiveTheirLettersAndLeaveCH2OnTheItem) {
    struct Case {
        bool showk1;
        int downs;  // -1: Esc
        char letter;
        int ch2;
    };
    const Case cases[] = {
        {false, 0, 'F', 1},  {false, 1, 'P', 2}, {false, 2, 'Q', 3},
        {false, -1, 'Q', 0}, {true, 0, 'F', 1},  {true, 1, 'P', 2},
        {true, 2, 'W', 3},   {true, 3, 'Q', 4},  {true, -1, 'Q', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.showk1) + " downs " + std::to_string(c.downs));
        Driver d;
        DestRun run;
        start_dest(d, run, c.showk1);
        // A negative count stands for Esc pressed with the bar still on the first item. The result
        // must be Q with CH2 0, although CH2 was 1 while the menu waited.
        if (c.downs < 0) {
            d.press(Esc);
        } else {
            for (int i = 0; i < c.downs; ++i) d.press(Down);
            d.press(Enter);
        }
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(run.result, c.letter);
        EXPECT_EQ(run.CH2, c.ch2);
        // DEST takes its own box and shadow away before it returns, and the cursor is back where
        // the caller had it.
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
        EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
    }
}

TEST(Dest, LetterOfTheQuitItem) {
    Driver d;
    DestRun run;
    start_dest(d, run, false);
    // A letter chooses its item at once, without Enter and in lower case too. The bar moves with
    // it, so CH2 is 3 as if Down had been pressed twice and then Enter.
    d.press('q');
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(run.result, 'Q');
    EXPECT_EQ(run.CH2, 3);
}

// ---------------------------------------------------------------- ISPRINT

struct IsprintRun {
    // An optional, so that a check that has not returned yet differs from one that returned false.
    std::optional<bool> result;
    screen::Screen::Snapshot before{};
};

void start_isprint(Driver& d, IsprintRun& run) {
    d.run([&run](shell::App& app) {
        pattern(app);
        // The Insert shape is set so that a routine which merely leaves the cursor hidden or puts
        // back the normal shape is told from one that restores what it found.
        app.term.set_cursor_shape(CursorShape::Insert);
        run.before = app.term.screen().snapshot();
        run.result = output::ISPRINT(app);
        return 0;
    });
}

TEST(Isprint, ReadyAtOnceShowsNothing) {
    Driver d;
    IsprintRun run;
    start_isprint(d, run);
    ASSERT_TRUE(d.finished());
    // An empty optional is not equal to true, so this also fails when ISPRINT never stored a
    // result.
    EXPECT_EQ(run.result, true);
    EXPECT_TRUE(d.console().tones().empty());
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
    EXPECT_EQ(d.term().cursor_shape(), CursorShape::Insert);
}

TEST(Isprint, NotReadyMessageToneAndClearedRows) {
    Driver d;
    // The status has to be set before the run starts, because ISPRINT asks the printer first and
    // shows its message only when the answer is not ready.
    d.printer().status_value = platform::kPrinterStatusAbsent;
    IsprintRun run;
    start_isprint(d, run);
    ASSERT_FALSE(d.finished());
    const auto tones = d.console().tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0], std::make_pair(125.0, 2.0));
    // The message fills columns 1 to 67 and the remaining 12 columns up to 79 are blanked, so no
    // pattern letters are left behind it. Row 24 is blanked over the same 79 columns.
    EXPECT_EQ(d.text(23, 1, 79), kNotReady + std::string(79 - 67, ' '));
    EXPECT_EQ(d.text(24, 1, 79), std::string(79, ' '));
    // Column 0 of both rows is left alone.
    EXPECT_EQ(d.screen().at(23, 0).ch, run.before.cells[23 * 80].ch);
    EXPECT_EQ(d.screen().at(24, 0).ch, run.before.cells[24 * 80].ch);
    // Row 22 must be untouched over its whole width, attributes included, which shows that the
    // cleared area starts at row 23.
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(d.screen().at(22, c), run.before.cells[static_cast<std::size_t>(22 * 80 + c)])
            << c;
    // The cursor is hidden while the message waits for its key. The caller's shape has to come
    // back on the way out, which the end of this test checks.
    EXPECT_EQ(d.screen().cursor_shape(), CursorShape::None);

    // Still not ready: Enter tests again, the tone is not repeated.
    d.press(Enter);
    ASSERT_FALSE(d.finished());
    // The count is still 1 after the second failed test of the printer: the tone belongs to the
    // first showing of the message and not to the loop.
    EXPECT_EQ(d.console().tones().size(), 1u);
    EXPECT_EQ(d.text(23, 1, 67), kNotReady);

    d.press(Esc);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(run.result, false);
    EXPECT_EQ(d.term().cursor_shape(), CursorShape::Insert);
}

// The key decides first and the printer's state second. Esc gives false although the printer has
// become ready in the meantime; each other key leads to a new test of the printer, which now gives
// true.
TEST(Isprint, ReadyWhileTheMessageShowsIsTakenAfterAnyKeyButEsc) {
    struct Case {
        int key;
        bool result;
    };
    const Case cases[] = {
        {Enter, true}, {'x', true}, {' ', true}, {screen::key::F1, true}, {Esc, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Driver d;
        // Busy leads to the same message as the absent status used in the test before.
        d.printer().status_value = platform::kPrinterStatusBusy;
        IsprintRun run;
        start_isprint(d, run);
        ASSERT_FALSE(d.finished());
        // The printer becomes ready while the message is up, before the key arrives, so the new
        // test after the key finds another state than the first one did.
        d.printer().status_value = platform::kPrinterStatusReady;
        d.press(c.key);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(d.term().cursor_shape(), CursorShape::Insert);
        // The message stays for the caller's next screen to overwrite.
        EXPECT_EQ(d.text(23, 1, 67), kNotReady);
    }
}

// ---------------------------------------------------------------- GETFNAME

struct NameRun {
    // FNAME is an optional that Esc leaves empty, and this copy is also empty before GETFNAME
    // returns. The returned flag tells those two states apart.
    std::optional<std::string> fname;
    bool returned = false;
    screen::Screen::Snapshot before{};
};

void start_getfname(Driver& d, NameRun& run, char fdest) {
    d.run([&run, fdest](shell::App& app) {
        pattern(app);
        app.state.FDEST = fdest;
        // A name left from an earlier output. The field must nevertheless open blank, and Esc must
        // clear the name instead of leaving this one for the caller to use.
        app.state.FNAME = "STALE";
        run.before = app.term.screen().snapshot();
        output::GETFNAME(app);
        // Copied after GETFNAME returns, so that a test sees the final value and not the one held
        // during editing.
        run.fname = app.state.FNAME;
        run.returned = true;
        return 0;
    });
}

TEST(Getfname, BoxPromptAndField) {
    Driver d;
    NameRun run;
    start_getfname(d, run, 'F');
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(10, 20, 1), "╔");
    EXPECT_EQ(d.text(10, 60, 1), "╗");
    EXPECT_EQ(d.text(13, 20, 1), "╚");
    EXPECT_EQ(d.text(13, 60, 1), "╝");
    // Row 12 is the blank line inside the box. 39 characters from column 21 run to column 59, just
    // short of the right frame line in column 60.
    EXPECT_EQ(d.text(12, 21, 39), std::string(39, ' '));
    EXPECT_EQ(d.text(11, 25, 17), "Enter Filename : ");
    EXPECT_EQ(d.attr(11, 25), kMess1);
    EXPECT_EQ(d.attr(10, 20), kMess1);
    // The field is 12 columns wide, 43 to 54, which holds an eight-letter name, a dot and a
    // three-letter extension. The prompt ends in column 41 and column 42 stays between them.
    EXPECT_EQ(d.text(11, 43, 12), std::string(12, ' '));
    EXPECT_TRUE(d.attrs_are(11, 43, 11, 54, kEdit));
    EXPECT_EQ(d.attr(11, 55), kMess1);
    EXPECT_EQ(d.screen().cursor_row(), 11);
    EXPECT_EQ(d.screen().cursor_col(), 43);
    // Shadow: rows 12 to 15, columns 23 to 63.
    EXPECT_TRUE(d.attrs_are(14, 23, 15, 63, kShadow));
    EXPECT_TRUE(d.attrs_are(12, 61, 15, 63, kShadow));
    // These cells border the shadow above, to the left and below, and must keep the pattern's
    // attribute.
    EXPECT_EQ(d.attr(11, 61), kPatternAttr);
    EXPECT_EQ(d.attr(14, 22), kPatternAttr);
    EXPECT_EQ(d.attr(16, 40), kPatternAttr);

    d.type("ab");
    // Letters are turned to upper case while they are typed, not only when the name is taken.
    EXPECT_EQ(d.text(11, 43, 12), "AB          ");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    // Without an extension added, FNAME keeps the blanks that fill the field to 12 characters.
    // Code that builds a file name from it has to trim them.
    EXPECT_EQ(run.fname, "AB          ");
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
}

// A name made of blanks counts as empty, just like an untouched field: Enter leaves the box open
// in both cases.
TEST(Getfname, EnterOnAnEmptyNameIsRefused) {
    Driver d;
    NameRun run;
    start_getfname(d, run, 'F');
    d.press(Enter);
    EXPECT_FALSE(d.finished());
    d.type("   ");
    d.press(Enter);
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(d.text(11, 25, 17), "Enter Filename : ");
    // The three blanks have moved the cursor on. Home brings it back, so that X becomes the first
    // character of the name.
    d.press(screen::key::Home);
    d.type("x");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(run.fname, "X           ");
}

// Esc leaves in the same way whether or not something was typed: half a name is dropped and FNAME
// is empty, not blank-filled text.
TEST(Getfname, EscLeavesAtOnceWithNoName) {
    for (bool typed : {false, true}) {
        Driver d;
        NameRun run;
        start_getfname(d, run, 'W');
        if (typed) d.type("half");
        d.press(Esc);
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(run.returned);
        EXPECT_FALSE(run.fname.has_value());
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
    }
}

// What is kept in FNAME and which file is looked for before writing.
TEST(Getfname, ExtensionRules) {
    struct Case {
        char fdest;
        const char* typed;
        const char* fname;
        const char* tested;
    };
    // With F a name without an extension stays as typed in FNAME and .PRN is added only for the
    // file looked for. With W the .WK1 goes into FNAME itself, without filling blanks: "report"
    // gives REPORT.WK1, ten characters. An extension that was typed is kept for both, even .PRN
    // with W.
    const Case cases[] = {
        {'F', "report", "REPORT      ", "REPORT.PRN"},
        {'W', "report", "REPORT.WK1", "REPORT.WK1"},
        {'F', "r.txt", "R.TXT       ", "R.TXT"},
        {'W', "r.txt", "R.TXT       ", "R.TXT"},
        {'W', "r.prn", "R.PRN       ", "R.PRN"},
        {'F', "abcdefgh.wk1", "ABCDEFGH.WK1", "ABCDEFGH.WK1"},
    };
    for (const auto& c : cases) {
        // Each name is tried with and without the file. Without it GETFNAME must finish with no
        // question, although the decoy, REPORT.PRN.PRN for the first case, is there.
        for (bool exists : {false, true}) {
            SCOPED_TRACE(std::string(1, c.fdest) + " " + c.typed + (exists ? " (exists)" : ""));
            Driver d;
            // A decoy that must not be taken for the tested name.
            write_file(d.dir() / (std::string(c.tested) + ".PRN"), "decoy");
            if (exists) write_file(d.dir() / c.tested, "old");
            NameRun run;
            start_getfname(d, run, c.fdest);
            d.type(c.typed);
            // A name of 12 characters fills the field and ends the edit by itself, so abcdefgh.wk1
            // gets no Enter. Another Enter would go to whatever comes after the field.
            if (std::string(c.typed).size() < 12) d.press(Enter);
            if (exists) {
                ASSERT_FALSE(d.finished());
                EXPECT_EQ(d.text(16, 18, 44), kOverwrite);
                d.press('y');
            }
            ASSERT_TRUE(d.finished());
            EXPECT_EQ(run.fname, c.fname);
            if (exists) {
                // GETFNAME only asks. Saying yes must not empty or remove the file, since the
                // writing comes later.
                EXPECT_EQ(read_file(d.dir() / c.tested), "old");
            }
        }
    }
}

TEST(Getfname, OverwriteQuestionBox) {
    Driver d;
    write_file(d.dir() / "OLD.PRN", "old");
    NameRun run;
    start_getfname(d, run, 'F');
    d.type("old");
    d.press(Enter);
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(16, 18, 44), kOverwrite);
    EXPECT_EQ(d.attr(16, 18), kChoice);
    // Column 62 is the gap after the question and column 63 the one-character answer field, blank
    // and in the edit colour when the question first appears.
    EXPECT_EQ(d.text(16, 62, 1), " ");
    EXPECT_EQ(d.text(16, 63, 1), " ");
    EXPECT_EQ(d.attr(16, 63), kEdit);
    EXPECT_EQ(d.screen().cursor_row(), 16);
    EXPECT_EQ(d.screen().cursor_col(), 63);
    // A frame on rows 15 to 17 around the question and its answer.
    for (int r : {15, 17}) {
        // Both frame rows must hold a horizontal line. The ASSERT stops the test before the search
        // for the corners, which would make little sense without a frame.
        std::string line = d.row(r);
        const auto first = line.find("═");
        ASSERT_NE(first, std::string::npos) << r;
    }
    // The frame's columns are looked up rather than fixed. The checks below require only that it
    // encloses columns 18 to 63 and that its corners and side line up.
    int left = -1, right = -1;
    for (int c = 0; c < 80; ++c) {
        if (d.text(15, c, 1) == "╔") left = c;
        if (d.text(15, c, 1) == "╗") right = c;
    }
    ASSERT_GE(left, 0);
    ASSERT_GT(right, left);
    EXPECT_LT(left, 18);
    EXPECT_GT(right, 63);
    EXPECT_EQ(d.text(17, left, 1), "╚");
    EXPECT_EQ(d.text(17, right, 1), "╝");
    EXPECT_EQ(d.text(16, left, 1), "║");
    EXPECT_EQ(d.attr(15, left), kChoice);
    // The name box stays above it.
    EXPECT_EQ(d.text(11, 25, 17), "Enter Filename : ");

    d.press('x');  // neither Y nor N
    ASSERT_FALSE(d.finished());
    // A key that is neither yes nor no leaves the question open, with the cursor still in the
    // answer row and the typed name still showing above.
    EXPECT_EQ(d.screen().cursor_row(), 16);
    EXPECT_EQ(d.text(11, 43, 12), "OLD         ");
    d.press('Y');
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(run.fname, "OLD         ");
    EXPECT_EQ(read_file(d.dir() / "OLD.PRN"), "old");
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
}

// Refusing leads back to editing, and the name is the one GETFNAME holds by then. For W that
// already includes the extension: "old" comes back as OLD.WK1 in a field of 7 columns, while F
// gives OLD in the full 12.
TEST(Getfname, NoGoesBackToTheNameAsItNowStands) {
    struct Case {
        char fdest;
        int refuse;  // the key that refuses overwriting
        const char* existing;
        const char* shown;        // the name field when it comes back
        const char* answer_next;  // the answer field the second time
    };
    // The answer field remembers the last answer: after N it opens with N in it, while Esc leaves
    // it blank.
    const Case cases[] = {
        {'F', 'n', "OLD.PRN", "OLD         ", "N"},
        {'W', 'n', "OLD.WK1", "OLD.WK1", "N"},
        {'F', Esc, "OLD.PRN", "OLD         ", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.fdest) + " " + std::to_string(c.refuse));
        Driver d;
        write_file(d.dir() / c.existing, "old");
        NameRun run;
        start_getfname(d, run, c.fdest);
        d.type("old");
        d.press(Enter);
        ASSERT_EQ(d.text(16, 18, 44), kOverwrite);
        d.press(c.refuse);
        ASSERT_FALSE(d.finished());
        // The name box again, editing the name as it stands; the question stays below.
        const int width = static_cast<int>(std::string(c.shown).size());
        // The width comes from the expected name, 12 or 7, so the check of the colours covers the
        // field as it now is and not always 12 columns.
        EXPECT_EQ(d.text(11, 43, width), c.shown);
        EXPECT_TRUE(d.attrs_are(11, 43, 11, 43 + width - 1, kEdit));
        EXPECT_EQ(d.screen().cursor_row(), 11);
        EXPECT_EQ(d.text(16, 18, 44), kOverwrite);
        // Taken as it stands: the same file is asked about again.
        d.press(Enter);
        ASSERT_FALSE(d.finished());
        EXPECT_EQ(d.text(16, 18, 44), kOverwrite);
        // The question has been up all along, so its text alone does not show that it was asked
        // anew. The answer field's content belongs to this second asking.
        EXPECT_EQ(d.text(16, 63, 1), c.answer_next);
        d.press('Y');
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(run.fname, c.shown);
        EXPECT_EQ(read_file(d.dir() / c.existing), "old");
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
    }
}

// After a refusal another name can be given. NEW.PRN does not exist, so the second Enter ends
// GETFNAME without a question, and the question left on the screen is removed along with the name
// box.
TEST(Getfname, AnotherNameAfterRefusing) {
    Driver d;
    write_file(d.dir() / "OLD.PRN", "old");
    NameRun run;
    start_getfname(d, run, 'F');
    d.type("old");
    d.press(Enter);
    d.press('N');
    d.press(screen::key::CtrlY);  // clears the field
    d.type("new");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(run.fname, "NEW         ");
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
}

// ---------------------------------------------------------------- the output sequences

// A caller's screen with a known pattern around table_out or summary_out.
struct SequenceRun {
    // 7 lies outside the values expected from the menus, 0 to 4, so a CH2 that was never written
    // is noticed. The hidden shape below it likewise differs from the Insert shape that most tests
    // expect.
    int CH2 = 7;
    CursorShape shape_after = CursorShape::None;
    screen::Screen::Snapshot before{};
};

// Runs table_out up to its first wait for a key, which is the menu. The table and the headings are
// held by reference and must outlive the run; the defaults are constants of this file. With own
// set, table_out works on that App, for example one with another printer, and not on the driver's.
void start_tableout(Driver& d, SequenceRun& run, shell::App* own = nullptr,
                    const values::Table& table = kSchedule,
                    const std::vector<std::string>& headings = kHeadings, double TERM = 0) {
    d.run([&run, own, &table, &headings, TERM](shell::App& driver_app) {
        shell::App& app = own ? *own : driver_app;
        pattern(app);
        // Marker texts for the printer codes. They must not turn up in a text file, and printing
        // must replace them with the codes of the saved choice.
        app.state.PRCODE1S = "unused start";
        app.state.PRCODE1R = "unused end";
        app.term.set_cursor_shape(CursorShape::Insert);
        // Taken after the pattern is drawn and before table_out runs, so it is the screen that the
        // caller must get back.
        run.before = app.term.screen().snapshot();
        output::table_out(app, table, headings, run.CH2, TERM);
        run.shape_after = app.term.cursor_shape();
        return 0;
    });
}

// Text is placed by row and column, both counted from 0, and the channel turns the positions into
// line ends and blanks.
void summary_page(writers::PrintChannel& out) {
    out.say(1, 10, "Loan Summary");
    out.say(3, 5, "Amount");
    out.say(3, 20, "3000.00");
}
// Traced from summary_page: row 1 needs one line end and column 10 ten blanks. Going on to row 3
// takes two line ends, then five blanks. Amount fills columns 5 to 10, so nine blanks lead from
// column 11 to 20. A form feed and a carriage return close the page.
const std::string kSummaryBytes = "\r\n" + std::string(10, ' ') + "Loan Summary" + "\r\n\r\n" +
                                  std::string(5, ' ') + "Amount" + std::string(9, ' ') + "3000.00" +
                                  "\f\r";

// The counterpart of start_tableout for a page that a function writes. It takes no table, and
// summary_page is a plain function, so only the run object has to outlive the call.
void start_summaryout(Driver& d, SequenceRun& run) {
    d.run([&run](shell::App& app) {
        pattern(app);
        app.term.set_cursor_shape(CursorShape::Insert);
        run.before = app.term.screen().snapshot();
        output::summary_out(app, run.CH2, summary_page);
        run.shape_after = app.term.cursor_shape();
        return 0;
    });
}

// The report to the file SCHED.PRN, which is there already: the overwrite
// question comes and `answer` is given to it.
void replace_sched_report(Driver& d, SequenceRun& run, char answer) {
    start_tableout(d, run);
    d.press(Enter);
    d.type("sched");
    d.press(Enter);
    // A failed ASSERT returns from this helper only, not from the test. Callers therefore look at
    // HasFatalFailure before they go on.
    ASSERT_EQ(d.text(16, 18, 44), kOverwrite);
    d.press(answer);
}

// Writes the chosen printer's codes to the working folder, so that printing does not stop at the
// list of printers. It has to be called before the Printer item is chosen. It returns nothing
// because ASSERT needs a void function.
void save_printer_choice(const Driver& d) {
    std::string error;
    ASSERT_TRUE(platform::write_prntr_mem(d.dir() / "PRNTR.MEM", kStart, kReset, &error)) << error;
}

TEST(Tableout, ToATextFile) {
    Driver d;
    SequenceRun run;
    start_tableout(d, run);
    d.press(Enter);  // " To File "
    EXPECT_EQ(d.text(11, 25, 17), "Enter Filename : ");
    d.type("sched");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    // The report is the only file in the folder: no temporary and no saved printer choice comes
    // from writing to a text file.
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"SCHED.PRN"});
    const std::string bytes = read_file(d.dir() / "SCHED.PRN");
    // The expected bytes come from the report writer itself with empty printer codes. This test
    // therefore checks what is passed on and where it goes, not the layout of the report.
    EXPECT_EQ(bytes, writers::report_bytes(kSchedule, kHeadings, "F", "", "", 0));
    EXPECT_EQ(bytes.find("unused"), std::string::npos);
    EXPECT_EQ(d.app().state.FDEST, 'F');
    // table_out turns the worksheet item on by itself; summary_out leaves it off.
    EXPECT_EQ(d.app().state.SHOWK1, true);
    EXPECT_EQ(run.CH2, 1);
    EXPECT_EQ(d.printer().jobs, 0);
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
    EXPECT_EQ(run.shape_after, CursorShape::Insert);
    EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
}

TEST(Tableout, FileNamesWritten) {
    struct Case {
        int downs;
        const char* typed;
        const char* file;
    };
    // Two steps down choose the worksheet item. An extension that was typed wins there too: s.xls
    // is written as S.XLS, without .WK1 added.
    const Case cases[] = {{0, "r.txt", "R.TXT"}, {2, "sheet", "SHEET.WK1"}, {2, "s.xls", "S.XLS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Driver d;
        SequenceRun run;
        start_tableout(d, run);
        for (int i = 0; i < c.downs; ++i) d.press(Down);
        d.press(Enter);
        d.type(c.typed);
        d.press(Enter);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{c.file});
    }
}

TEST(Tableout, ComparisonGridWithItsTerm) {
    // Nine rows of ten cells: the amount, 10000 to 18000, and nine payments. Each row adds 1 and
    // each column 0.25, so row 2, column 3, both from 0, holds 102.75 and a swapped row or column
    // shows.
    values::Table grid;
    for (int i = 0; i < 9; ++i) {
        values::Row row{10000.0 + 1000.0 * i};
        for (int k = 0; k < 9; ++k) row.push_back(100.0 + i + k * 0.25);
        grid.push_back(row);
    }
    const std::vector<std::string> heads = {"    Loan Amount ", " 8.00%", " 8.50%", " 9.00%",
                                            " 9.50%",           "10.00%", "10.50%", "11.00%",
                                            "11.50%",           "12.00%"};
    Driver d;
    SequenceRun run;
    start_tableout(d, run, nullptr, grid, heads, 360);
    d.press(Enter);
    d.type("grid");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    const std::string bytes = read_file(d.dir() / "GRID.PRN");
    EXPECT_EQ(bytes, writers::report_bytes(grid, heads, "F", "", "", 360));
    // Looked for separately, so that a report without the term line fails even if the comparison
    // with report_bytes holds.
    EXPECT_NE(bytes.find("Term of 360.00 Periods"), std::string::npos);
}

TEST(Tableout, ReplacesAnExistingReportAfterYes) {
    Driver d;
    write_file(d.dir() / "SCHED.PRN", "old report");
    SequenceRun run;
    replace_sched_report(d, run, 'y');
    // The question's ASSERT sits inside the helper, and without this line the test would go on
    // after it had failed.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(read_file(d.dir() / "SCHED.PRN"),
              writers::report_bytes(kSchedule, kHeadings, "F", "", "", 0));
    // The folder holds the report alone, so no temporary or second copy is left from replacing the
    // old file.
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"SCHED.PRN"});
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
}

TEST(Tableout, ToThePrinter) {
    Driver d;
    // Without the saved choice the list of printers would open after the two keys and the run
    // would not be finished.
    save_printer_choice(d);
    SequenceRun run;
    start_tableout(d, run);
    d.press({Down, Enter});  // " Printer "
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.printer().jobs, 1);
    EXPECT_EQ(d.printer().printed,
              writers::report_bytes(kSchedule, kHeadings, "P", kStart, kReset, 0));
    EXPECT_EQ(d.printer().printed.substr(0, kStart.size()), kStart);
    // The codes read from PRNTR.MEM have replaced the marker texts that start_tableout put there.
    EXPECT_EQ(d.app().state.PRCODE1S, kStart);
    EXPECT_EQ(d.app().state.PRCODE1R, kReset);
    EXPECT_EQ(run.CH2, 2);
    // The saved choice is the only file: printing leaves no report in the folder.
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"PRNTR.MEM"});
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
    EXPECT_EQ(run.shape_after, CursorShape::Insert);
}

TEST(Tableout, ToAWorksheetFile) {
    Driver d;
    // Both display settings start away from the values expected at the end, fixed and 2 decimals,
    // so the last two checks show a real change.
    d.term().settings().fixed = false;
    d.term().settings().decimals = 4;
    SequenceRun run;
    start_tableout(d, run);
    d.press({Down, Down, Enter});  // " WK1 file"
    d.type("sheet");
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.app().state.FNAME, "SHEET.WK1");
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"SHEET.WK1"});
    const std::string bytes = read_file(d.dir() / "SHEET.WK1");
    // Guards the checks below: with fewer than four bytes, size() - 4 would wrap round to a huge
    // position and substr would throw.
    ASSERT_GE(bytes.size(), 10u);
    // The length is given because the text contains zero bytes. Without it the string would end at
    // the first of them and be empty.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\2\0\6\4", 6));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(d.printer().jobs, 0);
    EXPECT_EQ(run.CH2, 3);
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
    // Writing a worksheet leaves the fixed two-decimal display on.
    EXPECT_TRUE(d.term().settings().fixed);
    EXPECT_EQ(d.term().settings().decimals, 2);
}

// While the bytes go to the disk the terminal shows the notice: it is sent
// before the work, not at the next key wait.
TEST(Tableout, TheNoticeIsOnTheTerminalWhileTheFileIsWritten) {
    struct Case {
        std::vector<int> menu_keys;
        const char* typed;
        const char* notice;
    };
    const Case cases[] = {
        {{Enter}, "sched", "Writing to file SCHED.PRN please wait . . ."},
        {{Down, Down, Enter}, "sheet", "Writing to file SHEET.WK1 please wait . . ."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Driver d;
        SequenceRun run;
        start_tableout(d, run);
        for (int k : c.menu_keys) d.press(k);
        d.type(c.typed);
        std::string shown;
        {
            // The probe runs at the program's file calls. At the first write it copies row 11 of
            // what has been sent to the terminal, which can lag behind the screen in memory. Later
            // writes are passed over, since shown is no longer empty, and the 0 returned reports
            // no failure.
            platform::FileFaultsScope probe([&](platform::FileCall call) {
                if (call == platform::FileCall::write && shown.empty())
                    shown = d.console().presented().row_utf8(11);
                return 0;
            });
            // Only the last Enter runs under the probe, so the keys before it cannot set shown.
            // The scope ends before the results are looked at.
            d.press(Enter);
        }
        ASSERT_TRUE(d.finished());
        EXPECT_NE(shown.find(c.notice), std::string::npos) << shown;
    }
}

TEST(Tableout, NothingIsWrittenWithoutADestination) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int ch2;
    };
    // CH2 keeps the item that was chosen even when the output is given up afterwards: Esc in the
    // file name gives 1, in the worksheet name 3 and at the printer check 2. Only Esc in the menu
    // itself gives 0.
    const Case cases[] = {
        {"quit item", {Down, Down, Down, Enter}, 4},
        {"Esc in the menu", {Esc}, 0},
        {"Esc in the file name", {Enter, 'a', Esc}, 1},
        {"Esc in the worksheet name", {Down, Down, Enter, 'a', Esc}, 3},
        {"Esc at the printer check", {Down, Enter, Esc}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        // Set for all the cases, but it matters only where the Printer item is chosen; the other
        // ways out do not ask the printer.
        d.printer().status_value = platform::kPrinterStatusAbsent;
        SequenceRun run;
        start_tableout(d, run);
        for (int k : c.keys) d.press(k);
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(files_in(d.dir()).empty());
        EXPECT_EQ(d.printer().jobs, 0);
        EXPECT_EQ(run.CH2, c.ch2);
        EXPECT_EQ(run.shape_after, CursorShape::Insert);
        // ISPRINT leaves its message on row 23, so for the last case this shows that table_out
        // itself puts the caller's screen back.
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
    }
}

TEST(Summaryout, ToATextFileAndToThePrinter) {
    {
        Driver d;
        SequenceRun run;
        start_summaryout(d, run);
        d.press(Enter);
        d.type("sum");
        d.press(Enter);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(read_file(d.dir() / "SUM.PRN"), kSummaryBytes);
        // A summary has no worksheet form, so the menu has three items and the flag is off.
        EXPECT_EQ(d.app().state.SHOWK1, false);
        EXPECT_EQ(d.app().state.FDEST, 'F');
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
        EXPECT_EQ(run.shape_after, CursorShape::Insert);
    }
    {
        Driver d;
        SequenceRun run;
        start_summaryout(d, run);
        d.press({Down, Enter});
        ASSERT_TRUE(d.finished());
        // The printer gets the same bytes as the file, with no start or reset codes around them.
        // No printer choice was saved here either, and the run still ends without asking for one.
        EXPECT_EQ(d.printer().printed, kSummaryBytes);
        EXPECT_EQ(d.printer().jobs, 1);
        EXPECT_EQ(run.CH2, 2);
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
    }
}

TEST(Summaryout, ThreeItemsAndNothingWrittenOnTheWaysOut) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int ch2;
    };
    const Case cases[] = {
        {"quit item", {Down, Down, Enter}, 3},
        {"Esc", {Esc}, 0},
        {"Esc in the file name", {Enter, Esc}, 1},
        {"Esc at the printer check", {Down, Enter, Esc}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        d.printer().status_value = platform::kPrinterStatusAbsent;
        SequenceRun run;
        start_summaryout(d, run);
        // With three items Quit is on row 12 and the frame's bottom on row 13. With the worksheet
        // item they would be on rows 13 and 15.
        EXPECT_EQ(d.text(12, 56, 9), "  Quit   ");
        EXPECT_EQ(d.text(13, 50, 1), "╚");
        for (int k : c.keys) d.press(k);
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(files_in(d.dir()).empty());
        EXPECT_EQ(d.printer().jobs, 0);
        EXPECT_EQ(run.CH2, c.ch2);
    }
}

// ---------------------------------------------------------------- failures that used to pass in
// silence

// A file that cannot be created, in a folder that is not there: the error box
// names it and the cause, nothing is written, and the caller's screen comes back.
TEST(OutputFailures, AFileInAMissingFolderIsRefusedWithItsCause) {
    struct Case {
        std::vector<int> menu_keys;
        const char* typed;
        const char* message;
        const char* cause;
        const char* notice;  // the progress notice up under the box, if any
        const char* fname;  // FNAME afterwards
        // The cursor afterwards: the report puts the caller's back, the
        // worksheet leaves it as the error box does.
        CursorShape shape;
    };
    // The name is folded to upper case, folder included. The report's FNAME is filled with blanks
    // to 12 characters, while .WK1 is put on the worksheet's name after editing, which makes it 15
    // characters, longer than the field.
    const Case cases[] = {
        {{Enter},
         "nodir/rep",
         "Error in creating file NODIR/REP.PRN",
         "Cannot create NODIR/REP.PRN: No such file or directory",
         "Writing to file NODIR/REP.PRN please wait . . .",
         "NODIR/REP   ",
         CursorShape::Insert},
        {{Down, Down, Enter},
         "nodir/sheet",
         "Error in creating WK1 file NODIR/SHEET.WK1",
         "Cannot create NODIR/SHEET.WK1: No such file or directory",
         nullptr,
         "NODIR/SHEET.WK1",
         CursorShape::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Driver d;
        // A file that is there beforehand shows that the failed output neither removes nor changes
        // its neighbours, and that nothing else is created.
        write_file(d.dir() / "KEEP.PRN", "kept");
        SequenceRun run;
        start_tableout(d, run);
        for (int k : c.menu_keys) d.press(k);
        d.type(c.typed);
        d.press(Enter);
        // The run must be waiting at the error box. If it had finished, the failure would have
        // passed without a word to the user.
        ASSERT_FALSE(d.finished());
        const std::string message = c.message;
        EXPECT_EQ(d.text(12, shell::CENTER(message), static_cast<int>(message.size())), message);
        // The cause in the row below, with the file as the user named it.
        EXPECT_EQ(values::trim(d.text(13, 3, 70)), c.cause);
        EXPECT_EQ(d.text(14, 24, 32), " Press any key to continue . . .");
        // The notice's top frame line shows above the box, or the caller's screen.
        if (c.notice != nullptr) {
            const int col = shell::CENTER(c.notice);
            // The notice's frame begins five columns left of its centred text. Row 10 lies above
            // the error box, so this corner still shows while the box covers the lines below.
            EXPECT_EQ(d.text(10, col - 5, 2), "╔═");
            EXPECT_EQ(d.attr(10, col - 5), kBlkyel);
        } else {
            // The worksheet output has no notice under its box, so a cell on row 10 still has the
            // caller's attribute.
            EXPECT_EQ(d.attr(10, 10), kPatternAttr);
        }
        d.press(' ');
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"KEEP.PRN"});
        EXPECT_EQ(read_file(d.dir() / "KEEP.PRN"), "kept");
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
        EXPECT_EQ(run.shape_after, c.shape);
        EXPECT_EQ(d.app().state.FNAME, c.fname);
    }
}

// A write that fails after the file was replaced keeps the old file and says so.
TEST(OutputFailures, AFailedWriteKeepsTheOldFile) {
    struct Case {
        std::vector<int> menu_keys;
        const char* typed;
        const char* file;
        rlim_t limit;  // bytes a write may reach
        std::vector<std::string> shown;  // on row 12 of the error box
    };
    // The limits of 64 and 100 bytes are smaller than the outputs, so the write starts and then
    // fails partway. This is a different failure from a file that cannot be created.
    const Case cases[] = {
        {{Enter}, "sched", "SCHED.PRN", 64, {"Error in", "SCHED.PRN"}},
        {{Down, Down, Enter}, "sheet", "SHEET.WK1", 100, {"WK1 file SHEET.WK1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Driver d;
        write_file(d.dir() / c.file, "old file");
        SequenceRun run;
        start_tableout(d, run);
        for (int k : c.menu_keys) d.press(k);
        d.type(c.typed);
        d.press(Enter);
        ASSERT_EQ(d.text(16, 18, 44), kOverwrite);
        {
            // The limit covers only the key that starts the writing. The old file and the steps up
            // to the question come before it, and the checks after it run without it.
            testing_support::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.ok());
            d.press('Y');
        }
        ASSERT_FALSE(d.finished());
        for (const auto& text : c.shown)
            EXPECT_NE(d.row(12).find(text), std::string::npos) << d.row(12);
        d.press(Enter);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(read_file(d.dir() / c.file), "old file");
        // The half-written output must be gone as well: the folder holds just the old file.
        EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{c.file});
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
    }
}

// After "Overwrite?" a file the user may not write is refused (a shell's ">"
// refuses it too): the error box says why and the file stays as it was.
// Run as a user whose rights permissions hold (root's do not).
TEST(OutputFailures, AFileTheUserMayNotWriteIsLeftAsItWas) {
    // The test needs an account without root's rights, because root may write a file whose mode is
    // read-only. Where there is none the test is skipped.
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    struct Case {
        std::vector<int> menu_keys;
        const char* typed;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {{Enter}, "sched", "SCHED.PRN", "Error in creating file SCHED.PRN"},
        {{Down, Down, Enter}, "sheet", "SHEET.WK1", "Error in creating WK1 file SHEET.WK1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The body reports through its returned text and not through EXPECT: empty means that all
        // went well. All its returns must have the same type for the lambda, hence the std::string
        // around the short messages.
        const std::string said = testing_support::as_unprivileged(*who, [&] {
            std::string wrong;
            // The driver is made inside the call, so that its folder and the old file are created
            // as the same user who then may not write the file.
            Driver d;
            write_file(d.dir() / c.file, "old file");
            ::chmod((d.dir() / c.file).c_str(), 0444);
            SequenceRun run;
            start_tableout(d, run);
            for (int k : c.menu_keys) d.press(k);
            d.type(c.typed);
            d.press(Enter);
            // The early returns stand where the following keys would go to the wrong screen. Later
            // faults are collected in wrong, so that one run can report several.
            if (d.text(16, 18, 44) != kOverwrite) return std::string("no overwrite question");
            d.press('Y');
            if (d.finished()) return std::string("no error box");
            if (d.row(12).find(c.message) == std::string::npos) wrong += "row 12: " + d.row(12) + "\n";
            // The cause reads "Cannot write" for a file that exists and refuses, unlike "Cannot
            // create" for a missing folder.
            const std::string cause = std::string("Cannot write ") + c.file + ": Permission denied";
            if (values::trim(d.text(13, 3, 70)) != cause) wrong += "row 13: " + d.row(13) + "\n";
            d.press(Enter);
            if (!d.finished()) wrong += "not back\n";
            if (read_file(d.dir() / c.file) != "old file") wrong += "the file was changed\n";
            if (files_in(d.dir()) != std::vector<std::string>{c.file}) wrong += "a temporary was left\n";
            return wrong;
        });
        EXPECT_EQ(said, "");
    }
}

// A report file name that is a link writes the file it names and stays a link;
// a worksheet name that is a FIFO is written into it and stays a FIFO.
TEST(OutputFailures, LinksAndFifosOfTheFileNamesStayAsTheyWere) {
    namespace fs = std::filesystem;
    {
        Driver d;
        fs::create_directory(d.dir() / "kept");
        write_file(d.dir() / "kept/SCHED.PRN", "old report");
        // The target is relative and is resolved from the folder that holds the link, so it names
        // kept/SCHED.PRN in the driver's folder.
        fs::create_symlink("kept/SCHED.PRN", d.dir() / "SCHED.PRN");
        SequenceRun run;
        replace_sched_report(d, run, 'Y');
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(d.finished());
        // symlink_status looks at the link itself; plain status would follow it and report the
        // file behind it. A report that had replaced the link with a file of its own would fail
        // here.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d.dir() / "SCHED.PRN")));
        EXPECT_EQ(read_file(d.dir() / "kept/SCHED.PRN"),
                  writers::report_bytes(kSchedule, kHeadings, "F", "", "", 0));
        // No temporary is left beside the link's target either.
        EXPECT_EQ(files_in(d.dir() / "kept"), std::vector<std::string>{"SCHED.PRN"});
    }
    Driver d;
    const auto fifo = d.dir() / "SHEET.WK1";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the reading end without blocking succeeds although no one writes yet. With a reader
    // present the program's own open for writing does not have to wait, so the run can finish in
    // this one thread of keys.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SequenceRun run;
    start_tableout(d, run);
    d.press({Down, Down, Enter});
    d.type("sheet");
    d.press(Enter);
    // The FIFO counts as an existing file, so the overwrite question comes for it as well.
    ASSERT_EQ(d.text(16, 18, 44), kOverwrite);
    d.press('Y');
    ASSERT_TRUE(d.finished());
    std::string bytes;
    char buffer[4096];
    // Reading starts only after the run has ended, so the worksheet must fit in the pipe's buffer.
    // The loop ends at 0, when no writer has the FIFO open, or at an error.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(reader);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\2\0\6\4", 6));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\1\0\0\0", 4));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"SHEET.WK1"});
}

// The real LPT1 port over the driver's screen.
struct RealPort {
    // port is declared before app because members are made in the order of declaration and app is
    // built from port.
    platform::Lpt1Port port;
    shell::App app;
    // Only the printer is replaced. Screen, colours, folder and clock come from the driver, so its
    // keys and checks work on this App as they do on its own.
    RealPort(Driver& d, const std::string& setting)
        : port(setting),
          app{.term = d.term(),
              .colours = d.app().colours,
              .workdir = d.dir(),
              .clock = d.clock(),
              .printer = port,
              .pc = d.pc()} {}
};

// The table's report sent to the real LPT1 port of `setting` over the driver's
// screen, with a printer type saved: the sequence runs up to the port's answer.
struct PrintToPort {
    // real holds the App that table_out runs on, so a PrintToPort object has to stay alive until
    // the run has ended.
    RealPort real;
    SequenceRun run;
    // When the constructor returns, the run has either finished or waits at the "Not Ready"
    // message or at an error box, depending on the setting. Each test checks which of these it is
    // first. The choice is saved beforehand so that the list of printers does not come in between.
    PrintToPort(Driver& d, const std::string& setting) : real(d, setting) {
        save_printer_choice(d);
        start_tableout(d, run, &real.app);
        d.press({Down, Enter});
    }
};

// ---------------------------------------------------------------- a print job under way

// While the printer takes the job the terminal says so, and Esc cancels it:
// back to the caller's screen, no error box, nothing printed.
TEST(Printing, TheNoticeStandsWhileTheJobRunsAndEscCancelsIt) {
    Driver d;
    save_printer_choice(d);
    // The test printer holds the job open, which gives the notice time to appear and Esc something
    // to cancel.
    d.printer().hold = true;
    SequenceRun run;
    start_tableout(d, run);
    // The program is busy with the job and not at a key prompt, so keys are sent on their own and
    // the test waits explicitly, first for the notice and then for the end.
    d.send(Down);
    d.send(Enter);
    ASSERT_TRUE(d.wait_for_row(11, std::string(output::kPrintingNotice)))
        << d.console().presented().row_utf8(11);
    EXPECT_FALSE(d.finished());
    d.send('x');  // other keys do not end it
    d.send(Esc);
    ASSERT_TRUE(d.wait_idle());
    // Row 12 is printed on failure because an error box has its message there, and a cancelled job
    // must not bring one up.
    ASSERT_TRUE(d.finished()) << d.row(12);
    EXPECT_EQ(d.printer().jobs, 0);
    EXPECT_EQ(differs(d.term().screen(), run.before), "");
    EXPECT_EQ(run.shape_after, CursorShape::Insert);
}

// A file named after a FIFO that no one reads waits under a notice (the
// screens' own writers, installed as the program installs it), and Esc gives
// it up as a print job is cancelled: back to the caller's screen, no error
// box, the FIFO as it was. The same for a worksheet and a summary page.
TEST(Printing, AFifoWithoutAReaderWaitsUnderANoticeThatEscCancels) {
    struct Case {
        bool table;
        std::vector<int> menu_keys;
        const char* typed;
        const char* file;
    };
    const Case cases[] = {
        {true, {Down, Down, Enter}, "sheet", "SHEET.WK1"},
        {false, {Enter}, "sum", "SUM.PRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Driver d;
        // Opening a FIFO for writing normally waits until someone opens it for reading, and no one
        // does here.
        ASSERT_EQ(::mkfifo((d.dir() / c.file).c_str(), 0600), 0);
        SequenceRun run;
        d.run([&run, &c](shell::App& app) {
            // The notice object is made before the scope that installs it, so it is destroyed
            // after the scope has ended and is never installed when it no longer exists.
            output::ScreenWriteWait wait(app);
            platform::WriteWaitScope waiting(wait);
            pattern(app);
            app.term.set_cursor_shape(CursorShape::Insert);
            run.before = app.term.screen().snapshot();
            if (c.table) {
                output::table_out(app, kSchedule, kHeadings, run.CH2, 0);
            } else {
                output::summary_out(app, run.CH2, summary_page);
            }
            run.shape_after = app.term.cursor_shape();
            return 0;
        });
        // Up to the question the program stops at prompts, so press is enough. The Y is sent
        // without that, since it starts the wait on the FIFO.
        for (int k : c.menu_keys) d.press(k);
        d.type(c.typed);
        d.press(Enter);
        ASSERT_EQ(d.text(16, 18, 44), kOverwrite);
        d.send('Y');
        const std::string notice = output::waiting_notice(c.file);
        // The wait for the notice has a limit, so that a program that shows none leads to a failed
        // test and not to one that hangs.
        const bool shown = d.wait_for_row(11, notice, std::chrono::seconds(3));
        if (!shown) {
            // A writer stuck in the open: a reader lets it go, so that the test ends.
            const int reader = ::open((d.dir() / c.file).c_str(), O_RDONLY | O_NONBLOCK);
            // The run has to come to rest before the reader is closed, since the open reader is
            // what lets the writer go on. The ASSERT that reports the failure comes only after
            // this.
            d.wait_idle();
            ::close(reader);
        }
        ASSERT_TRUE(shown) << d.console().presented().row_utf8(11);
        EXPECT_FALSE(d.finished());
        d.send('x');  // other keys do not end it
        d.send(Esc);
        ASSERT_TRUE(d.wait_idle());
        ASSERT_TRUE(d.finished()) << d.row(12);
        EXPECT_EQ(differs(d.term().screen(), run.before), "");
        EXPECT_EQ(run.shape_after, CursorShape::Insert);
        // Neither the wait nor the cancel may replace the FIFO with an ordinary file or remove it.
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(d.dir() / c.file)));
        EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{c.file});
    }
}

// A printer setting that can never print is named in a box, instead of the
// "Printer Not Ready" question that no waiting would answer.
TEST(Printing, ASettingThatCanNeverPrintIsNamed) {
    // A leading | makes the rest of the setting a command to run. The first setting has no command
    // after it, the second names one that does not exist.
    for (const char* setting : {"|", "|pelverin-no-such-command -o raw"}) {
        SCOPED_TRACE(setting);
        Driver d;
        PrintToPort print(d, setting);
        ASSERT_FALSE(d.finished());
        // The box's lines, as one text again.
        const std::string shown =
            values::trim(d.text(12, 3, 70)) + " " + values::trim(d.text(13, 3, 70));
        // The setting is quoted back as given. It may be broken over two rows of the box, which is
        // why rows 12 and 13 were joined before the search.
        EXPECT_NE(shown.find(std::string("PELVERIN_LPT1=\"") + setting + "\""), std::string::npos)
            << shown;
        EXPECT_EQ(d.row(23).find("Printer Not Ready"), std::string::npos);
        d.press(' ');
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(differs(d.term().screen(), print.run.before), "");
        EXPECT_EQ(print.run.shape_after, CursorShape::Insert);
    }
}

// The whole cause of a failed job is shown, the command's own first line of
// error output included, however long.
TEST(Printing, TheWholeCauseOfAFailedJobIsShown) {
    Driver d;
    // The text goes between single quotes in the script below, so it must not contain one itself.
    const std::string said =
        "lpr: The printer or class named office-laser-on-the-third-floor does not exist";
    const fs::path script = d.dir() / "fails.sh";
    // The script reads the whole job before it fails, so the failure is its exit status 3 and not
    // a pipe that broke while the job was being written. Its message goes to the error output,
    // from which the box must take it.
    write_file(script, "#!/bin/sh\ncat > /dev/null\necho '" + said + "' >&2\nexit 3\n");
    // The owner's execute right is needed for the script to be run as a command.
    fs::permissions(script, fs::perms::owner_all);
    PrintToPort print(d, "|" + script.string());
    ASSERT_FALSE(d.finished());
    std::string shown;
    // A long message makes the box taller, so rows 9 to 13 are read. Trimming each and joining
    // them with a blank gives the sentence again, wherever it was broken between words.
    for (int r = 9; r <= 13; ++r) shown += values::trim(d.text(r, 3, 70)) + " ";
    EXPECT_NE(
        shown.find("Error in printing: " + script.string() + " exited with status 3: " + said),
        std::string::npos)
        << shown;
    d.press(' ');
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(differs(d.term().screen(), print.run.before), "");
}

// The printer's cause goes on in the box's sentence, in its style: a device
// that takes no bytes (a link to /dev/full, which the printer port writes as
// it is and never replaces).
TEST(Printing, ADeviceThatRefusesTheBytesIsNamedInTheBoxsSentence) {
    // Writing to /dev/full fails with "No space left on device". The test is skipped on a system
    // that does not have it.
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Driver d;
    const fs::path lpt1 = d.dir() / "lpt1";
    fs::create_symlink("/dev/full", lpt1);
    PrintToPort print(d, lpt1.string());
    ASSERT_FALSE(d.finished());
    std::string shown;
    for (int r = 9; r <= 13; ++r) shown += values::trim(d.text(r, 3, 70)) + " ";
    EXPECT_NE(shown.find("Error in printing: cannot write to the printer " + lpt1.string() +
                         ": No space left on device"),
              std::string::npos)
        << shown;
    d.press(' ');
    ASSERT_TRUE(d.finished());
    // The port writes through the link. A port that wrote a new file and renamed it over the name
    // would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(lpt1)));
}

TEST(OutputFailures, PrinterDeviceThatCannotBeOpened) {
    Driver d;
    PrintToPort print(d, "/dev/pelverin-no-such-lp");
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(23, 1, 67), kNotReady);
    // Enter asks for a new test, and the message must still be there when it fails again. Only Esc
    // leads out here.
    d.press(Enter);  // tests again; still nothing there
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(23, 1, 67), kNotReady);
    d.press(Esc);
    ASSERT_TRUE(d.finished());
    // Testing the printer must not create the file it looks for, even when the test is run with
    // the rights to do so.
    EXPECT_FALSE(fs::exists("/dev/pelverin-no-such-lp"));
    // PRNTR.MEM was written by PrintToPort itself, so printing has added nothing to the folder.
    EXPECT_EQ(files_in(d.dir()), std::vector<std::string>{"PRNTR.MEM"});
    EXPECT_EQ(differs(d.term().screen(), print.run.before), "");
    EXPECT_EQ(print.run.shape_after, CursorShape::Insert);
}

TEST(OutputFailures, PrinterFileThatBecomesReadyWhileAsked) {
    Driver d;
    const fs::path spool = d.dir() / "spool";
    // The port names a file in a folder that does not exist yet, which the printer check reports
    // as not ready instead of as an error.
    PrintToPort print(d, (spool / "lpt1.out").string());
    ASSERT_FALSE(d.finished());  // its folder is not there yet
    EXPECT_EQ(d.text(23, 1, 67), kNotReady);
    // With the folder in place the next test of the port succeeds. The same run then goes on to
    // print, without a second pass through the menu.
    fs::create_directory(spool);
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(read_file(spool / "lpt1.out"),
              writers::report_bytes(kSchedule, kHeadings, "P", kStart, kReset, 0));
    EXPECT_EQ(differs(d.term().screen(), print.run.before), "");
    EXPECT_EQ(print.run.shape_after, CursorShape::Insert);
}

TEST(OutputFailures, PrinterThatRefusesTheJob) {
    Driver d;
    // The command false takes no input and exits with a failure. The port passes the printer
    // check, since no "Not Ready" message is up, and the job itself is what fails.
    PrintToPort print(d, "|false");
    ASSERT_FALSE(d.finished());
    const std::string message = values::trim(d.text(12, 3, 70));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with these words. What follows them is left open.
    EXPECT_EQ(message.rfind("Error in printing: ", 0), 0u) << message;
    EXPECT_EQ(d.text(12, shell::CENTER(message), static_cast<int>(message.size())), message);
    d.press(Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(differs(d.term().screen(), print.run.before), "");
    EXPECT_EQ(print.run.shape_after, CursorShape::Insert);
}

TEST(OutputFailures, PrinterFileCollectsTheBytes) {
    Driver d;
    PrintToPort print(d, (d.dir() / "lpt1.out").string());
    // The run is over as soon as the constructor returns: no question about the printer and no
    // error box came up for a file that can be written.
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(read_file(d.dir() / "lpt1.out"),
              writers::report_bytes(kSchedule, kHeadings, "P", kStart, kReset, 0));
}

// ---------------------------------------------------------------- PRTOUT's ways out

TEST(Prtout, CursorShapeComesBackOnEveryWayOut) {
    struct Case {
        const char* name;
        char dest;
        bool printer_ready;
        bool saved_choice;  // PRNTR.MEM present
        std::vector<int> keys;
        bool wrote;
    };
    // With F neither the printer's state nor the saved choice matters. With P both must be there
    // to print; each of the last two cases lacks one of them, and that is where PRTOUT stops and
    // Esc leaves it.
    const Case cases[] = {
        {"text file", 'F', true, false, {}, true},
        {"printer", 'P', true, true, {}, true},
        {"Esc at the printer check", 'P', false, true, {Esc}, false},
        {"Esc in the printer list", 'P', true, false, {Esc}, false},
    };
    for (const auto& c : cases) {
        for (CursorShape shape : {CursorShape::Insert, CursorShape::None}) {
            SCOPED_TRACE(std::string(c.name) + (shape == CursorShape::None ? " (hidden)" : ""));
            Driver d;
            if (c.saved_choice)
                save_printer_choice(d);
            else {
                // Without a saved choice PRTOUT offers a list of printers, which needs the printer
                // table in the working folder, so the program's own data file is copied there.
                auto table =
                    platform::find_data_file(PELVERIN_DATA_DIR, platform::kPrinterTableFile);
                ASSERT_TRUE(table.has_value());
                fs::copy_file(*table, d.dir() / platform::kPrinterTableFile);
            }
            if (!c.printer_ready) d.printer().status_value = platform::kPrinterStatusBusy;
            // Starts as a third shape, neither Insert nor None, so that a run that never gets past
            // PRTOUT is not taken for one that restored the cursor.
            CursorShape after = CursorShape::Normal;
            screen::Screen::Snapshot before{};
            d.run([&](shell::App& app) {
                pattern(app);
                // PRTOUT is called directly here, so the name is set as GETFNAME would leave it,
                // filled with blanks to 12 characters. The report then goes to REP.PRN.
                app.state.FNAME = "REP         ";
                app.term.set_cursor_shape(shape);
                // Here the test plays the caller: it saves the screen before PRTOUT and restores
                // it afterwards. The cursor shape is read before the restore, so it is PRTOUT's
                // own doing.
                app.term.save_screen();
                before = app.term.screen().snapshot();
                output::PRTOUT(app, kSchedule, kHeadings, c.dest);
                after = app.term.cursor_shape();
                app.term.restore_screen();
                return 0;
            });
            // One side is made a std::string so that the texts are compared; two char pointers
            // would be compared by address.
            if (c.name == std::string("Esc in the printer list")) {
                ASSERT_FALSE(d.finished());
                EXPECT_NE(d.row(7).find("Printer Choices"), std::string::npos) << d.row(7);
            }
            for (int k : c.keys) d.press(k);
            ASSERT_TRUE(d.finished());
            EXPECT_EQ(after, shape);
            EXPECT_EQ(differs(d.term().screen(), before), "");
            // Either destination counts as written, so for the Esc cases this shows both that no
            // file appeared and that no job was sent.
            const bool wrote = fs::exists(d.dir() / "REP.PRN") || d.printer().jobs > 0;
            EXPECT_EQ(wrote, c.wrote);
        }
    }
}

}  // namespace
