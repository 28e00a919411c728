#include "output/viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/abrowse.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "support/driver.h"
#include "values/number_format.h"

namespace {

namespace key = screen::key;
using testing_support::Driver;
using values::Table;
using values::Value;

constexpr std::uint8_t kCell = 0x3F;       // MCHOICE standard, W+/BG+
constexpr std::uint8_t kHighlight = 0x4F;  // MCHOICE enhanced, W+/R
constexpr std::uint8_t kShadow = 8;

const std::vector<std::string> kScheduleHeadings = {
    "Pmt. #",           "  Date",         "    Balance",  "    Principle",
    "  Curr. Interest", "  Accrued Int.", "  End Balance"};

// A schedule-shaped table: payment number text, date, five numbers that differ
// from row to row.
Table schedule(int rows) {
    Table t;
    const auto first = *values::Date::from_ymd(2027, 1, 15);
    for (int i = 1; i <= rows; ++i) {
        const double balance = 90000.0 - 100.0 * (i - 1);
        t.push_back({values::str(i, 4, 0), first.plus_days(30L * (i - 1)), balance, 100.0 + i,
                     0.25 * i, 1.5 * i, balance - 100.0});
    }
    return t;
}

// The comparison grid: loan amounts down the first column, nine rates across.
struct Grid {
    Table table;
    std::vector<std::string> headings{"    Loan Amount "};
    Grid() {
        for (int r = 0; r < 9; ++r)
            headings.push_back("       " + values::trim(values::str(8.0 + 0.25 * r, 10, 2)) + " %");
        for (int a = 0; a < 9; ++a) {
            values::Row row{10000.0 + 5000.0 * a};
            for (int r = 0; r < 9; ++r) row.push_back(100.0 * a + r + 0.5);
            table.push_back(row);
        }
    }
};

// The screen row (11-18) whose first visible column is highlighted, -1 for none.
int highlighted_row(const Driver& d) {
    for (int r = 11; r <= 18; ++r)
        if (d.attr(r, 10) == kHighlight) return r;
    return -1;
}

// The payment number shown on a screen row, without its blanks.
std::string pmt_at(const Driver& d, int r) {
    return values::trim(d.text(r, 10, 6));
}

// Runs the viewer window over a backdrop; `before` is the screen it opened on.
struct Viewer : ::testing::Test {
    Driver d;
    Table table;
    std::vector<std::string> headings = kScheduleHeadings;
    std::string title = " Amortization Table ";
    std::optional<screen::Screen> before;
    bool hot_key_ran = false;

    void open(const std::vector<int>& pending = {}) {
        d.run([this, pending](shell::App& app) {
            shell::ANYHEAD(app, " Payment Information ", "F1");
            app.term.say(12, 2, "backdrop text");
            app.term.set_cursor(5, 7);
            before = app.term.screen();
            for (int k : pending) app.term.feed(k);
            output::view_table(app, title, table, headings);
            return 0;
        });
    }
};

TEST_F(Viewer, WindowFrameTitleHeadingsAndFirstRows) {
    table = schedule(900);
    open();
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(6, 9, 1), "╔");
    EXPECT_EQ(d.text(6, 71, 1), "╗");
    EXPECT_EQ(d.text(19, 9, 1), "╚");
    EXPECT_EQ(d.text(19, 71, 1), "╝");
    EXPECT_EQ(d.text(10, 9, 1), "║");
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_TRUE(d.attrs_are(6, 9, 10, 71, kCell));
    // Shadow two rows under and three columns right of the shadow box's corner.
    EXPECT_TRUE(d.attrs_are(20, 12, 21, 74, kShadow));
    EXPECT_TRUE(d.attrs_are(8, 72, 21, 74, kShadow));
    EXPECT_EQ(d.attr(7, 72), 0x1E);  // MNORMAL backdrop above the shadow
    // Headings straight on row 10, then data: only the four whole columns that
    // fit in 61 characters (6 + 10 + 13 + 13 and a blank between each).
    EXPECT_EQ(d.text(10, 10, 61),
              "Pmt. #   Date         Balance       Principle" + std::string(16, ' '));
    EXPECT_EQ(d.text(11, 10, 61),
              "   1   01/15/2027      90000.00        101.00" + std::string(16, ' '));
    EXPECT_EQ(d.text(18, 10, 45), "   8   08/13/2027      89300.00        108.00");
    EXPECT_EQ(d.text(9, 10, 61), std::string(61, ' '));
    EXPECT_EQ(highlighted_row(d), 11);
    for (int c = 10; c <= 15; ++c) EXPECT_EQ(d.attr(11, c), kHighlight) << c;
    EXPECT_EQ(d.attr(11, 16), kCell);
    EXPECT_EQ(d.attr(11, 17), kCell);
    EXPECT_EQ(d.attr(12, 10), kCell);
    EXPECT_EQ(d.screen().cursor_shape(), screen::CursorShape::None);
}

TEST_F(Viewer, RowMovementsOverALongSchedule) {
    table = schedule(900);
    open();
    d.press(key::Up);  // row 1 stays
    EXPECT_EQ(highlighted_row(d), 11);
    EXPECT_EQ(pmt_at(d, 11), "1");
    d.press(key::Down);
    EXPECT_EQ(highlighted_row(d), 12);
    d.press(key::Up);
    d.press(key::PgDn);  // one window: rows 9-16, highlight still on the top row
    EXPECT_EQ(pmt_at(d, 11), "9");
    EXPECT_EQ(pmt_at(d, 18), "16");
    EXPECT_EQ(highlighted_row(d), 11);
    d.press(key::PgUp);
    EXPECT_EQ(pmt_at(d, 11), "1");
    EXPECT_EQ(highlighted_row(d), 11);
    d.press(key::CtrlPgDn);  // the last row in one step, at the bottom of the window
    EXPECT_EQ(pmt_at(d, 18), "900");
    EXPECT_EQ(pmt_at(d, 11), "893");
    EXPECT_EQ(highlighted_row(d), 18);
    EXPECT_EQ(d.text(18, 10, 45), " 900   11/18/2100        100.00       1000.00");
    auto at_bottom = d.screen();
    d.press(key::Down);  // the last row stays
    EXPECT_EQ(d.screen(), at_bottom);
    d.press(key::PgUp);
    EXPECT_EQ(pmt_at(d, 18), "892");
    EXPECT_EQ(highlighted_row(d), 18);
    d.press(key::CtrlPgUp);
    EXPECT_EQ(pmt_at(d, 11), "1");
    EXPECT_EQ(pmt_at(d, 18), "8");
    EXPECT_EQ(highlighted_row(d), 11);
    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
}

TEST_F(Viewer, ShortScheduleLeavesTheRestOfTheWindowBlank) {
    table = schedule(3);
    open();
    EXPECT_EQ(pmt_at(d, 13), "3");
    for (int r = 14; r <= 18; ++r) EXPECT_EQ(d.text(r, 10, 61), std::string(61, ' ')) << r;
    EXPECT_TRUE(d.attrs_are(14, 10, 18, 70, kCell));
    d.press(key::PgDn);  // less than a window left: the highlight goes to the last row
    EXPECT_EQ(highlighted_row(d), 13);
    d.press(key::Down);
    EXPECT_EQ(highlighted_row(d), 13);
    d.press(key::CtrlPgUp);
    EXPECT_EQ(highlighted_row(d), 11);
    d.press(key::CtrlPgDn);
    EXPECT_EQ(highlighted_row(d), 13);
    EXPECT_EQ(pmt_at(d, 11), "1");
    for (int r = 14; r <= 18; ++r) EXPECT_EQ(d.text(r, 10, 61), std::string(61, ' ')) << r;
}

TEST_F(Viewer, WideGridShowsWholeLeadingColumnsAndScrollsSideways) {
    Grid g;
    table = g.table;
    headings = g.headings;
    title = " Loan Comparison Table ";
    open();
    EXPECT_EQ(d.text(7, 28, 23), " Loan Comparison Table ");
    // 16 + 3 x (1 + 13) = 58 fits; a fifth column would need 72.
    EXPECT_EQ(d.text(10, 10, 61), "    Loan Amount         8.00 %        8.25 %        8.50 %   ");
    EXPECT_EQ(d.text(11, 10, 58), "        10000.00          0.50          1.50          2.50");
    auto highlighted = [&](int col) { return d.attr(11, col) == kHighlight; };
    d.press({key::Right, key::Right, key::Right});  // last visible column: no scroll yet
    EXPECT_EQ(d.text(10, 10, 16), "    Loan Amount ");
    EXPECT_TRUE(highlighted(58));
    d.press(key::Right);  // past the right edge: column 5 comes in, column 1 goes out
    EXPECT_EQ(d.text(10, 10, 55), "       8.00 %        8.25 %        8.50 %        8.75 %");
    EXPECT_TRUE(highlighted(52));
    EXPECT_EQ(d.text(11, 52, 13), "         3.50");
    d.press(key::Home);  // leftmost column on the screen
    EXPECT_TRUE(highlighted(10));
    d.press(key::End);
    EXPECT_TRUE(highlighted(52));
    d.press({key::Left, key::Left, key::Left});  // first visible column: no scroll yet
    EXPECT_TRUE(highlighted(10));
    EXPECT_EQ(d.text(10, 10, 13), "       8.00 %");
    d.press(key::Left);  // past the left edge: back to the start
    EXPECT_EQ(d.text(10, 10, 16), "    Loan Amount ");
    EXPECT_TRUE(highlighted(10));
    d.press(key::Left);  // first column stays
    EXPECT_TRUE(highlighted(10));
    // To the far right: the last column (14 wide) with the three before it.
    for (int i = 0; i < 12; ++i) d.press(key::Right);
    EXPECT_EQ(d.text(10, 10, 56), "       9.25 %        9.50 %        9.75 %        10.00 %");
    EXPECT_TRUE(highlighted(52));
    EXPECT_EQ(d.text(11, 52, 14), "          8.50");
}

TEST_F(Viewer, ClosingPutsTheScreenBackExactly) {
    table = schedule(20);
    open();
    d.press({key::Down, key::PgDn, key::Right});
    d.press(key::Enter);  // Enter closes the window as Esc does
    ASSERT_TRUE(d.finished());
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(d.screen(), *before);
    EXPECT_EQ(d.term().colour(), d.app().colours.MNORMAL);
    EXPECT_FALSE(d.term().screen().slot_full());
    EXPECT_TRUE(d.term().settings().century);
    EXPECT_TRUE(d.term().settings().fixed);
    EXPECT_EQ(d.term().settings().decimals, 2);
}

TEST_F(Viewer, HotKeysAndOtherKeysDoNothing) {
    table = schedule(20);
    open();
    d.term().bind(key::F1, [this](const screen::HotKeyContext&) { hot_key_ran = true; });
    d.term().bind(key::F10, [this](const screen::HotKeyContext&) { hot_key_ran = true; });
    d.press(key::Down);
    auto shown = d.screen();
    for (int k : std::initializer_list<int>{key::F1, key::F10, key::F2, key::F5, 'x', ' ', key::Tab,
                                            key::CtrlHome, key::CtrlEnd, key::CtrlLeft, key::Ins})
        d.press(k);
    EXPECT_FALSE(hot_key_ran);
    EXPECT_EQ(d.screen(), shown);
    EXPECT_FALSE(d.finished());
    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
    EXPECT_FALSE(hot_key_ran);
}

TEST_F(Viewer, EscTypedDuringTheRedrawClosesAtOnce) {
    table = schedule(900);
    open({key::Down, key::Down, key::Esc});
    ASSERT_TRUE(d.finished());  // never waited for a key
    EXPECT_EQ(d.screen(), *before);
}

// ABROWSE on its own, for what it hands back.
struct Abrowse : ::testing::Test {
    Driver d;
    Table table = schedule(30);
    std::optional<Value> result;
    long row_after = 0;
    screen::CursorShape shape_after = screen::CursorShape::None;

    void open(const std::vector<int>& pending = {}) {
        d.run([this, pending](shell::App& app) {
            app.term.set_colour(app.colours.MCHOICE);
            app.term.set_cursor_shape(screen::CursorShape::Insert);
            for (int k : pending) app.term.feed(k);
            result = output::ABROWSE(app, table, 10, 10, 18, 70, kScheduleHeadings);
            row_after = output::browse_row();
            shape_after = app.term.cursor_shape();
            return 0;
        });
    }
    std::string pmt() const { return std::get<std::string>(*result); }
};

TEST_F(Abrowse, EnterGivesTheHighlightedCell) {
    open();
    d.press({key::Down, key::Down, key::Right, key::Right});
    d.press(key::Enter);
    ASSERT_TRUE(d.finished());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<double>(*result), 89800.0);  // row 3, balance
    EXPECT_EQ(shape_after, screen::CursorShape::Insert);
}

TEST_F(Abrowse, EscGivesNothing) {
    open();
    d.press({key::Down, key::Right});
    d.press(key::Esc);
    ASSERT_TRUE(d.finished());
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(shape_after, screen::CursorShape::Insert);
}

TEST_F(Abrowse, KeysPendingDuringTheRedrawAreDropped) {
    // Movement keys typed before the display is complete are lost; Enter then
    // closes at once, on row 1.
    open({key::Down, key::Down, key::PgDn, key::Enter});
    ASSERT_TRUE(d.finished());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(pmt(), "   1");
}

TEST_F(Abrowse, AKeyStillPendingWhenTheRedrawEndsIsActedOn) {
    // The first redraw checks for a key after the headings and after each of the
    // 8 rows: nine keys are dropped there; the tenth finds the display complete.
    std::vector<int> keys(9, key::Down);
    keys.push_back(key::Down);
    keys.push_back(key::Enter);
    open(keys);
    ASSERT_TRUE(d.finished());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(pmt(), "   2");
}

TEST_F(Abrowse, CurrentRowIsPutBackOnExit) {
    output::browse_go_top();
    output::browse_skip(table, 4);
    ASSERT_EQ(output::browse_row(), 5);
    open();
    d.press({key::CtrlPgDn, key::Enter});
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(pmt(), "  30");
    EXPECT_EQ(row_after, 5);
    output::browse_go_top();
}

TEST_F(Abrowse, DefaultRectangleIsTheWholeScreen) {
    d.run([this](shell::App& app) {
        result = output::ABROWSE(app, table);
        return 0;
    });
    // No headings given: row 0 is the (blank) heading row, data from row 1 to 24.
    EXPECT_EQ(d.text(0, 0, 80), std::string(80, ' '));
    EXPECT_EQ(d.text(1, 0, 4), "   1");
    EXPECT_EQ(d.text(24, 0, 4), "  24");
    d.press({key::CtrlPgDn, key::Esc});
    EXPECT_FALSE(result.has_value());
}

TEST(AskipTest, ClampsTheMoveToTheTable) {
    const Table t = schedule(10);
    struct Case {
        long current, n, want;
    };
    const Case cases[] = {{1, -1, 0},  {1, 0, 0},  {1, 9, 9},    {1, 10, 9}, {5, -4, -4},
                          {5, -9, -4}, {10, 1, 0}, {10, -9, -9}, {3, 8, 7},  {3, -100, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(output::ASKIPTEST(t, c.current, c.n), c.want) << c.current << " " << c.n;
}

TEST(BrowseCallbacks, SkipMovesTheCurrentRowAndTheAccessorFollowsIt) {
    Table t = schedule(10);
    output::browse_go_top();
    auto read = output::ABROWSEBLO(std::as_const(t), 1);
    EXPECT_EQ(output::browse_skip(t, 3), 3);
    EXPECT_EQ(std::get<std::string>(read()), "   4");
    EXPECT_EQ(output::browse_skip(t, 20), 6);
    EXPECT_EQ(output::browse_row(), 10);
    EXPECT_EQ(output::browse_skip(t, -20), -9);
    output::browse_go_bottom(t);
    EXPECT_EQ(std::get<std::string>(read()), "  10");
    // Over a writable table the accessor stores a value it is given.
    auto cell = output::ABROWSEBLO(t, 3);
    EXPECT_EQ(std::get<double>(cell(std::nullopt)), 89100.0);
    EXPECT_EQ(std::get<double>(cell(Value{1.5})), 1.5);
    EXPECT_EQ(std::get<double>(t[9][2]), 1.5);
    output::browse_go_top();
}

TEST(BrowseCallbacks, TheWritableAccessorOverAnUnfilledRowStoresNothing) {
    Table t = schedule(2);
    t.resize(3);  // row 3 unfilled
    output::browse_go_bottom(t);
    auto cell = output::ABROWSEBLO(t, 3);
    EXPECT_EQ(std::get<std::string>(cell(std::nullopt)), "");
    EXPECT_EQ(std::get<std::string>(cell(Value{1.5})), "");
    EXPECT_TRUE(t[2].empty());
    output::browse_go_top();
}

}  // namespace

namespace {

// A schedule that ended early keeps unfilled rows; the viewer shows them blank
// and never reads past a row's end.
TEST_F(Viewer, UnfilledRowsShowBlank) {
    table = schedule(3);
    table.resize(12);
    open();
    EXPECT_EQ(pmt_at(d, 13), "3");
    EXPECT_EQ(values::trim(d.text(14, 10, 61)), "");
    d.press(screen::key::CtrlPgDn);
    d.press(screen::key::Right);
    EXPECT_FALSE(d.finished());
    d.press(screen::key::Enter);
    EXPECT_TRUE(d.finished());
}

}  // namespace
