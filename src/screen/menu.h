#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/term.h"

namespace screen {

struct MenuItem {
    int row = 0;
    int col = 0;
    std::string text;
    std::string message;
};

// The light-bar menu. The bar starts on item `choice` (item 1 when out of range);
// Up/Left and Down/Right move (wrapping when the setting is on), Home/End go to
// the ends, Enter/PgUp/PgDn choose, a letter chooses at once the first item
// whose text without leading blanks begins with it, Esc gives 0. Hot keys run
// with the highlighted item stored in `choice` first, and the bar is put back on
// `choice` afterwards. With the mouse in use, a left click on an item moves the bar
// there and chooses it. Returns the choice, which is also left in `choice`.
int menu_to(Term& term, const std::vector<MenuItem>& items, int& choice, std::string_view var);

}  // namespace screen
