/*
 * Runs the main menu as a loop around the screen table. The rows with a menu item are gathered
 * once, and the choice that comes back picks from that same list, so the menu and the actions
 * cannot drift apart. Each pass redraws the whole screen, because the action run before it may
 * have drawn over it. The loop ends at a choice without an action.
 */
#include "shell/main_menu.h"

#include <vector>

#include "screen/menu.h"
#include "shell/toolkit.h"

namespace shell {

namespace {

// The rows the main menu offers, in the table's order.
std::vector<const ScreenRow*> menu_rows(const ScreenTable& screens) {
    // These point into the caller's table, which must not grow or shrink while they are in use.
    std::vector<const ScreenRow*> rows;
    for (const auto& row : screens)
        if (row.item) rows.push_back(&row);
    return rows;
}

}  // namespace

int MAIN(App& app, const ScreenTable& screens) {
    screen::Routine routine(app.term, "MAIN");
    auto& t = app.term;
    auto& set = t.settings();
    set.wrap = true;
    set.century = true;
    set.fixed = true;
    set.decimals = 2;
    bind_hot_keys(app, screens);
    set.status = false;
    app.state = AppState{};
    app.state.CH = 1;
    app.colours = ColourSet::for_display(t.is_color());
    t.set_colour(app.colours.MNORMAL);
    t.cls();
    t.set_cursor(0, 0);

    const std::vector<const ScreenRow*> rows = menu_rows(screens);
    std::vector<screen::MenuItem> items;
    for (const ScreenRow* row : rows) items.push_back(*row->item);

    for (;;) {
        routine.at();
        set.message_row = 24;
        set.message_center = true;
        ANYHEAD(app, "MAIN MENU", "F1");
        t.screen().fill(3, 0, 22, 79, 176, t.colours().standard);
        t.set_colour(app.colours.MNORMAL);
        SHADOWBOX(app, 6, 20, 20, 59);
        t.double_box(5, 19, 19, 57);
        int choice = screen::menu_to(t, items, app.state.CH, "CH");
        app.state.CH = choice;
        // Choices count from 1: with five rows, 5 takes rows[4], while 0 or 6 gives nullptr and
        // leaves the program.
        const ScreenRow* chosen =
            choice >= 1 && choice <= static_cast<int>(rows.size()) ? rows[choice - 1] : nullptr;
        if (chosen == nullptr || !chosen->run) {
            t.set_colour("W/N,N/W,N,N,N/W");
            t.cls();
            t.set_cursor(0, 0);
            // No key wait follows to send it: a terminal without an alternate
            // screen keeps this clean screen after the program.
            t.present();
            return 0;
        }
        routine.at();
        chosen->run(app, {});
    }
}

}  // namespace shell
