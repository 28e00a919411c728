/*
 * Cells are written to a Screen and read back as text, attributes or whole cells, to fix how
 * saving, rectangles, boxes, fills and writes treat the edges of 25 rows by 80 columns.
 * Coordinates count from 0, and rectangle corners are inclusive. Saving keeps one picture at a
 * time, and restoring uses it up.
 */
#include <gtest/gtest.h>

#include "screen/screen.h"

namespace {

using screen::Cell;
using screen::Screen;

std::string row_part(const Screen& s, int row, int col, int len) {
    return s.row_text(row).substr(static_cast<std::size_t>(col), static_cast<std::size_t>(len));
}

TEST(SaveSlot, RestoreBringsBackCellsAndCursorAndEmptiesTheSlot) {
    Screen s;
    s.write(3, 5, "ORIGINAL", 0x1E);
    s.set_cursor(3, 13);
    s.save();
    EXPECT_TRUE(s.slot_full());
    // The copy is taken with the slot full and compared after the slot has been emptied, so the
    // match below concerns cells and cursor, not the slot.
    const Screen saved = s;

    s.fill(0, 0, 24, 79, '#', 0x4F);
    s.set_cursor(20, 70);
    s.restore();
    EXPECT_EQ(s, saved);
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 13);
    EXPECT_FALSE(s.slot_full());

    // The slot is empty now: a second restore changes nothing.
    s.write(0, 0, "LATER", 0x07);
    s.set_cursor(1, 1);
    const Screen later = s;
    s.restore();
    EXPECT_EQ(s, later);
}

TEST(SaveSlot, RestoringAnEmptySlotDoesNothing) {
    Screen s;
    s.write(10, 10, "KEEP", 0x70);
    s.set_cursor(10, 14);
    const Screen before = s;
    s.restore();
    EXPECT_EQ(s, before);
}

TEST(SaveSlot, ASecondSaveReplacesTheFirst) {
    Screen s;
    s.write(0, 0, "ONE", 0x07);
    s.save();
    s.write(0, 0, "TWO", 0x07);
    s.save();
    s.write(0, 0, "SIX", 0x07);
    s.restore();
    EXPECT_EQ(row_part(s, 0, 0, 3), "TWO");
}

TEST(Rectangle, ReadsRowByRowAndWritesBackElsewhere) {
    Screen s;
    s.write(4, 10, "ABC", 0x1E);
    s.write(5, 10, "DEF", 0x2F);
    auto cells = s.read_rect(4, 10, 5, 12);
    // Two rows of three columns, corners included, give 6 cells, row after row: the first cell of
    // the second row has index 1 * 3 + 0 = 3.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], (Cell{'A', 0x1E}));
    EXPECT_EQ(cells[2], (Cell{'C', 0x1E}));
    EXPECT_EQ(cells[3], (Cell{'D', 0x2F}));
    EXPECT_EQ(cells[5], (Cell{'F', 0x2F}));

    s.write_rect(20, 70, 21, 72, cells);
    EXPECT_EQ(row_part(s, 20, 70, 3), "ABC");
    EXPECT_EQ(row_part(s, 21, 70, 3), "DEF");
    EXPECT_EQ(s.at(21, 72).attr, 0x2F);
    EXPECT_EQ(s.read_rect(20, 70, 21, 72), cells);
    // Cells next to the rectangle are untouched.
    EXPECT_EQ(s.at(20, 69), Cell{});
    EXPECT_EQ(s.at(20, 73), Cell{});
}

TEST(Rectangle, WriteIsClippedAtTheScreenEdge) {
    Screen s;
    std::vector<Cell> cells(6, Cell{'X', 0x4F});
    // The rectangle is 2 by 3, but only its first two cells fall on the screen, at columns 78 and
    // 79 of row 24; row 25 and column 80 do not exist.
    s.write_rect(24, 78, 25, 80, cells);
    EXPECT_EQ(row_part(s, 24, 78, 2), "XX");
    EXPECT_EQ(s.at(23, 79), Cell{});
}

TEST(Box, EightBorderCharactersAndFill) {
    Screen s;
    // top-left, top, top-right, right, bottom-right, bottom, bottom-left, left
    s.box(2, 3, 5, 8, "12345678", 0x1E, '.');
    EXPECT_EQ(row_part(s, 2, 3, 6), "122223");
    EXPECT_EQ(row_part(s, 3, 3, 6), "8....4");
    EXPECT_EQ(row_part(s, 4, 3, 6), "8....4");
    EXPECT_EQ(row_part(s, 5, 3, 6), "766665");
    EXPECT_EQ(s.at(3, 5).attr, 0x1E);
    EXPECT_EQ(s.at(2, 2), Cell{});
    EXPECT_EQ(s.at(6, 3), Cell{});
}

TEST(Box, WithoutFillLeavesTheInsideAlone) {
    Screen s;
    s.fill(0, 0, 24, 79, 'z', 0x07);
    // std::nullopt means no fill at all, unlike ' ', which would blank the z inside.
    s.box(2, 3, 4, 6, "12345678", 0x1E, std::nullopt);
    EXPECT_EQ(row_part(s, 3, 3, 4), "8zz4");
    EXPECT_EQ(s.at(3, 4).attr, 0x07);
}

TEST(Box, OneRowBoxIsALineOfTheTopCharacter) {
    Screen s;
    // Top and bottom are the same row here, so neither corners nor bottom characters appear, and
    // the whole row takes the second character.
    s.box(23, 0, 23, 79, "12345678", 0x1E, ' ');
    EXPECT_EQ(s.row_text(23), std::string(80, '2'));
    EXPECT_EQ(s.row_text(22), std::string(80, ' '));
    EXPECT_EQ(s.row_text(24), std::string(80, ' '));
}

TEST(Write, ClipsAtBothEndsOfTheRowAndIgnoresRowsOffScreen) {
    struct Case {
        int row, col;
        const char* text;
        int check_row;
        std::string want;
    } cases[] = {
        {0, 75, "ABCDEFGH", 0, std::string(75, ' ') + "ABCDE"},
        {0, -2, "ABCD", 0, "CD" + std::string(78, ' ')},
        {24, 79, "XY", 24, std::string(79, ' ') + "X"},
        {25, 0, "GONE", 24, std::string(80, ' ')},
        {-1, 0, "GONE", 0, std::string(80, ' ')},
    };
    for (const auto& c : cases) {
        Screen s;
        // Text keeps its place when cut: from column -2, "ABCD" loses two characters and "CD"
        // starts at column 0; from 75, five of eight fit.
        s.write(c.row, c.col, c.text, 0x07);
        EXPECT_EQ(s.row_text(c.check_row), c.want) << c.row << "," << c.col << " " << c.text;
        // Nothing spills onto the next row.
        if (c.check_row < 24) {
            // Row 24 is the last, so there is no row below it to look at.
            EXPECT_EQ(s.row_text(c.check_row + 1), std::string(80, ' '));
        }
    }
}

TEST(Write, FillIsClippedToTheScreen) {
    Screen s;
    s.fill(20, 70, 30, 90, '#', 0x4F);
    EXPECT_EQ(row_part(s, 24, 70, 10), std::string(10, '#'));
    EXPECT_EQ(s.at(19, 79), Cell{});
    EXPECT_EQ(s.at(20, 69), Cell{});
}

}  // namespace

namespace {

TEST(Cells, ReadingOffTheScreenGivesABlankAndWritingThereDoesNothing) {
    screen::Screen s;
    s.fill(0, 0, screen::kRows - 1, screen::kCols - 1, 'x', 0x1F);
    for (auto [r, c] :
         {std::pair{-1, 0}, {0, -1}, {screen::kRows, 0}, {0, screen::kCols}, {1000000, 1000000}}) {
        // Row and column need separate limits: counted row by row, row 0 with column kCols would
        // be the first cell of row 1, a cell that exists.
        s.set(r, c, {'y', 0x4E});
        EXPECT_EQ(s.at(r, c), screen::Cell{}) << r << "," << c;
    }
    EXPECT_EQ(s.at(screen::kRows - 1, screen::kCols - 1), (screen::Cell{'x', 0x1F}));
}

}  // namespace
