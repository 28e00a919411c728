#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/main_menu.h"
#include "shell/screen_table.h"

namespace testing_support {

// The program's main menu as its table of screens lays it out: where each item
// stands, its text as shown and the routine it runs. Tests of the menu, the
// mouse, the pseudo-terminal runs and the install find the items here, so that
// an item more or less changes none of them.
struct MainMenuLayout : shell::MenuGeometry {
    std::vector<std::string> texts;     // each item's text, as wide as shown
    std::vector<std::string> routines;  // what each item runs; "" ends the program

    // The rows of the items, in order.
    std::vector<int> rows() const;
    // The number of the item that runs `routine` (from 1; "" for the one that
    // quits); fails the test and gives -1 when no item runs it.
    int item_of(std::string_view routine) const;
    // Its row.
    int row_of(std::string_view routine) const;
    // The rows of the items that open a screen (all but the one that quits).
    std::vector<int> screen_rows() const;
    int quit_row() const { return row_of(""); }
    // The text of the item that runs `routine` (empty when none does).
    std::string text_of(std::string_view routine) const;
};

const MainMenuLayout& main_menu();

// The program's table of screens with only the six main-menu items it first
// had (the five calculators and the quit item): the whole-screen dumps of the
// main menu, and of what opens over it, are of this menu, whatever items come later.
shell::ScreenTable menu_of_six();

}  // namespace testing_support
