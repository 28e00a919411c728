#include "screen/browse.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "screen/headless_console.h"

namespace {

using values::Value;

using screen::Browse;
using values::Value;

constexpr std::uint8_t kStandard = 0x17;  // W/B
constexpr std::uint8_t kEnhanced = 0x4E;  // GR+/R
constexpr int kTop = 10, kLeft = 10, kBottom = 18,
              kRight = 70;  // as the table viewer's callers use it
constexpr int kRowsShown = 8;

std::string padded(const std::string& s, std::size_t width) {
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// A 20-row array data source under a browse over the viewer's rectangle. Its six
// columns are 13 + 6 + 10 + 12 + 13 + 11 wide, more than the 61 columns shown.
struct Table : ::testing::Test {
    screen::HeadlessConsole console;
    screen::Term term{console};
    long cur = 0;  // the data source's current row, 0-based
    static constexpr long kCount = 20;
    Browse b{term, kTop, kLeft, kBottom, kRight};

    static std::string name(long r) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Row %02ld", r + 1);
        return buf;
    }

    void SetUp() override {
        term.set_colour("W/B,GR+/R");
        b.skip = [this](long n) {
            long to = std::clamp(cur + n, 0L, kCount - 1);
            long moved = to - cur;
            cur = to;
            return moved;
        };
        b.go_top = [this] { cur = 0; };
        b.go_bottom = [this] { cur = kCount - 1; };
        b.add_column({"No", [this] { return Value{double(cur + 1)}; }});
        b.add_column({"Name", [this] { return Value{name(cur)}; }});
        b.add_column(
            {"When", [this] { return Value{values::Date::from_ymd(2024, 1, 1)->plus_days(cur)}; }});
        b.add_column({"Note", [] { return Value{std::string("Note for row")}; }});
        b.add_column({"Amount", [this] { return Value{100.0 * double(cur + 1)}; }});
        b.add_column({"Last column", [] { return Value{std::string("x")}; }});
    }
    void settle() {
        for (int guard = 0; !b.stabilize_step(); ++guard) ASSERT_LT(guard, 100);
    }
    std::string window_row(int y) const {
        return term.screen().row_text(y).substr(kLeft, kRight - kLeft + 1);
    }
    // The window row (1-based) whose first cell is highlighted, 0 when none is.
    int highlighted_row() const {
        for (int r = 1; r <= kRowsShown; ++r)
            if (term.screen().at(kTop + r, kLeft).attr == kEnhanced) return r;
        return 0;
    }
};

TEST_F(Table, LayoutWidthsAndTheFirstWindow) {
    settle();
    std::vector<int> widths;
    for (const auto& c : b.columns()) widths.push_back(c.width);
    EXPECT_EQ(widths, (std::vector<int>{13, 6, 10, 12, 13, 11}));
    EXPECT_EQ(b.rows_shown(), kRowsShown);
    // Headings left-aligned, one blank between columns, only the five whole columns that fit.
    EXPECT_EQ(window_row(kTop), padded("No            Name   When       Note         Amount", 61));
    EXPECT_EQ(window_row(kTop + 1),
              padded("         1.00 Row 01 01/01/2024 Note for row        100.00", 61));
    EXPECT_EQ(window_row(kTop + 8),
              padded("         8.00 Row 08 01/08/2024 Note for row        800.00", 61));
    // Only the current cell is enhanced; headings and other cells are standard.
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft).attr, kEnhanced);
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 12).attr, kEnhanced);
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 13).attr, kStandard);
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 14).attr, kStandard);
    EXPECT_EQ(term.screen().at(kTop + 2, kLeft).attr, kStandard);
    EXPECT_EQ(term.screen().at(kTop, kLeft).attr, kStandard);
    // Nothing is drawn outside the rectangle.
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft - 1).ch, ' ');
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft - 1).attr, 0x07);
    EXPECT_EQ(term.screen().at(kBottom + 1, kLeft).attr, 0x07);
    EXPECT_EQ(cur, 0);
}

struct MoveCase {
    const char* keys;  // d down, u up, n page down, p page up, t top, b bottom
    long row;          // the data source's current row afterwards, 0-based
    int window_row;    // where it stands in the window, 1-based
};

class TableMoves : public Table, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TableMoves, MoveAndShowTheWindow) {
    const auto& c = GetParam();
    settle();
    for (const char* k = c.keys; *k; ++k) {
        switch (*k) {
            case 'd':
                b.down();
                break;
            case 'u':
                b.up();
                break;
            case 'n':
                b.page_down();
                break;
            case 'p':
                b.page_up();
                break;
            case 't':
                b.top();
                break;
            case 'b':
                b.bottom();
                break;
        }
        settle();
    }
    EXPECT_EQ(cur, c.row);
    EXPECT_EQ(b.row_pos(), c.window_row);
    EXPECT_EQ(highlighted_row(), c.window_row);
    // The window shows the rows around the current one; below the last row it is blank.
    const long first = c.row - c.window_row + 1;
    for (int r = 1; r <= kRowsShown; ++r) {
        long shown = first + r - 1;
        std::string want = shown < kCount ? name(shown) : "      ";
        EXPECT_EQ(window_row(kTop + r).substr(14, 6), want) << "window row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TableMoves,
    ::testing::Values(MoveCase{"", 0, 1}, MoveCase{"d", 1, 2}, MoveCase{"ddddddd", 7, 8},
                      MoveCase{"dddddddd", 8, 8},  // scrolls at the bottom edge
                      MoveCase{"u", 0, 1},         // up on the first row stays
                      MoveCase{"ddddddddu", 7, 7},
                      MoveCase{"ddddddddduuuuuuuu", 1, 1},          // scrolls at the top edge
                      MoveCase{"b", 19, 8}, MoveCase{"bd", 19, 8},  // down on the last stays
                      MoveCase{"bu", 18, 7}, MoveCase{"n", 8, 1}, MoveCase{"nn", 16, 1},
                      MoveCase{"nnn", 19, 4},  // short last page: the rest is blank
                      MoveCase{"nnnn", 19, 4}, MoveCase{"p", 0, 1}, MoveCase{"dddp", 0, 1},
                      MoveCase{"bp", 11, 8}, MoveCase{"nnnp", 11, 4}, MoveCase{"bt", 0, 1}));

TEST_F(Table, HorizontalScrollingShowsOnlyWholeColumns) {
    settle();
    const std::string first_five =
        padded("No            Name   When       Note         Amount", 61);
    const std::string last_five =
        padded("Name   When       Note         Amount        Last column", 61);
    b.right();
    b.right();
    settle();
    EXPECT_EQ(b.col_pos(), 3);
    EXPECT_EQ(window_row(kTop), first_five);
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 21).attr, kEnhanced);  // the date cell
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 30).attr, kEnhanced);
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft).attr, kStandard);

    for (int k = 0; k < 3; ++k) b.right();  // past the right edge: column 6 comes into view
    settle();
    EXPECT_EQ(b.col_pos(), 6);
    EXPECT_EQ(window_row(kTop), last_five);
    EXPECT_EQ(window_row(kTop + 1), padded("Row 01 01/01/2024 Note for row        100.00 x", 61));
    EXPECT_EQ(term.screen().at(kTop + 1, kLeft + 45).attr, kEnhanced);
    b.right();  // no column beyond the last
    settle();
    EXPECT_EQ(b.col_pos(), 6);

    b.home();  // leftmost column on the screen
    settle();
    EXPECT_EQ(b.col_pos(), 2);
    EXPECT_EQ(window_row(kTop), last_five);
    b.end();
    EXPECT_EQ(b.col_pos(), 6);
    for (int k = 0; k < 4; ++k) b.left();
    settle();
    EXPECT_EQ(b.col_pos(), 2);
    EXPECT_EQ(window_row(kTop), last_five);
    b.left();  // past the left edge: scrolls back
    settle();
    EXPECT_EQ(b.col_pos(), 1);
    EXPECT_EQ(window_row(kTop), first_five);
    b.left();
    EXPECT_EQ(b.col_pos(), 1);
}

TEST_F(Table, ARedrawCutShortLeavesTheRestForLaterAndTheDataSourceInPlace) {
    settle();
    for (int k = 0; k < 7; ++k) b.down();
    settle();
    b.down();  // the window scrolls one row
    EXPECT_EQ(cur, 8);
    EXPECT_FALSE(b.stabilize_step());  // headings
    EXPECT_FALSE(b.stabilize_step());  // window row 1
    EXPECT_FALSE(b.stabilize_step());  // window row 2
    EXPECT_FALSE(b.stable());
    EXPECT_EQ(cur, 8);
    EXPECT_EQ(window_row(kTop + 1).substr(14, 6), "Row 02");
    EXPECT_EQ(window_row(kTop + 2).substr(14, 6), "Row 03");
    EXPECT_EQ(window_row(kTop + 3).substr(14, 6), "Row 03");  // not redrawn yet
    EXPECT_EQ(highlighted_row(), 8);                          // still the old highlight on "Row 08"
    EXPECT_EQ(window_row(kTop + 8).substr(14, 6), "Row 08");

    b.down();  // a key taken between steps: the next redraw starts over
    settle();
    EXPECT_TRUE(b.stable());
    EXPECT_EQ(cur, 9);
    for (int r = 1; r <= kRowsShown; ++r)
        EXPECT_EQ(window_row(kTop + r).substr(14, 6), name(r + 1));
    EXPECT_EQ(highlighted_row(), 8);
    EXPECT_EQ(term.screen().at(kTop + 7, kLeft).attr, kStandard);
}

}  // namespace
