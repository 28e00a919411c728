/*
 * Runs the chosen option's action and repeats the menu while actions return Again.
 */
#include "loan/result_menu.h"

#include "screen/menu.h"
#include "screen/term.h"

namespace loan {

After result_menu(shell::App& app, const std::vector<ResultOption>& options, int& CH2) {
    auto& t = app.term;
    for (;;) {
        // Cleared before each showing, because DEST offers its WK1 entry whenever this is set.
        app.state.SHOWK1 = false;
        t.clear(23, 0, 23, 79);
        std::vector<screen::MenuItem> items;
        for (const auto& o : options) items.push_back({23, o.col, o.text, ""});
        int choice = screen::menu_to(t, items, CH2, "CH2");
        if (choice == 0) return After::Leave;
        // Choices count from 1, the options from 0.
        After next = options[static_cast<std::size_t>(choice - 1)].action();
        if (next != After::Again) return next;
    }
}

}  // namespace loan
