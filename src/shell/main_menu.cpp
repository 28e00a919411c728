#include "shell/main_menu.h"

#include <algorithm>
#include <stdexcept>
#include <string>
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

// The backdrop's rows; the shadow falls two rows under the frame.
constexpr int kBackdropTop = 3, kBackdropBottom = 22, kShadowRows = 2;
// The frame's top row, and the item rows' distance from the frame.
constexpr int kFrameTop = 5, kPadding = 2;

}  // namespace

MenuGeometry menu_geometry(int items) {
    if (items < 1 || items > kMostMenuItems)
        throw std::length_error("a main menu holds 1 to " + std::to_string(kMostMenuItems) +
                                " items, not " + std::to_string(items));
    MenuGeometry g;
    g.items = items;
    g.step = 2;
    // The frame's height for a step, and the highest top at which it and its
    // shadow end on the backdrop.
    const auto height = [&](int step) { return step * (items - 1) + 2 * kPadding + 1; };
    const auto lowest_top = [&](int step) {
        return kBackdropBottom - kShadowRows - height(step) + 1;
    };
    if (lowest_top(g.step) < kBackdropTop) g.step = 1;
    const int top = std::min(kFrameTop, lowest_top(g.step));
    g.first_row = top + kPadding;
    g.frame = {top, 19, top + height(g.step) - 1, 57};
    g.shadow = {top + 1, 20, g.frame.bottom + 1, 59};
    return g;
}

MenuGeometry menu_geometry(const ScreenTable& screens) {
    return menu_geometry(static_cast<int>(menu_rows(screens).size()));
}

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
    const MenuGeometry g = menu_geometry(static_cast<int>(rows.size()));
    std::vector<screen::MenuItem> items;
    for (const ScreenRow* row : rows)
        items.push_back({g.row(static_cast<int>(items.size()) + 1), g.col,
                         std::string(row->item->text), std::string(row->item->message)});

    for (;;) {
        routine.at();
        set.message_row = 24;
        set.message_center = true;
        ANYHEAD(app, "MAIN MENU", "F1");
        t.screen().fill(3, 0, 22, 79, 176, t.colours().standard);
        t.set_colour(app.colours.MNORMAL);
        SHADOWBOX(app, g.shadow.top, g.shadow.left, g.shadow.bottom, g.shadow.right);
        t.double_box(g.frame.top, g.frame.left, g.frame.bottom, g.frame.right);
        int choice = screen::menu_to(t, items, app.state.CH, "CH");
        app.state.CH = choice;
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
