#pragma once

#include "shell/app.h"
#include "shell/screen_table.h"

namespace shell {

struct MenuBox {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const MenuBox&) const = default;
};

// Where a main menu of a number of items stands on the backdrop (rows 3 to 22):
// the items at column 27, every other row from row 7 with the frame two rows
// around them, as long as the frame and its shadow fit; a longer menu starts
// higher, then takes every row.
struct MenuGeometry {
    int items = 0;
    int first_row = 0;  // the row of item 1
    int step = 0;       // rows from one item to the next
    int col = 27;
    int width = 21;
    MenuBox frame;   // the double-line frame
    MenuBox shadow;  // the box SHADOWBOX darkens: rows and columns past the frame show it
    // The row of item k (1 to items).
    int row(int k) const { return first_row + step * (k - 1); }
    int last_row() const { return row(items); }
    bool operator==(const MenuGeometry&) const = default;
};

// The most items a main menu holds.
constexpr int kMostMenuItems = 14;

// The geometry of a main menu of `items` items (1 to kMostMenuItems; throws
// std::length_error past that, a table no screen could show).
MenuGeometry menu_geometry(int items);

// The geometry of the main menu of a table: of its rows with an item.
MenuGeometry menu_geometry(const ScreenTable& screens);

// Start-up settings, the hot keys of the table, state and colours, then the main
// menu of the table's items until the user quits. Returns the exit code (0).
int MAIN(App& app, const ScreenTable& screens);

}  // namespace shell
