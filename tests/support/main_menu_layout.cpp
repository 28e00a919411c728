/*
 * Derives the main menu's layout from the program's own table of screens, so tests can name a
 * routine instead of a fixed row. Item k, counted from 1, is entry k - 1 of both texts and
 * routines, and lookups go through that shared position.
 */
#include "support/main_menu_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/screens.h"

namespace testing_support {

std::vector<int> MainMenuLayout::rows() const {
    std::vector<int> out;
    for (int k = 1; k <= items; ++k) out.push_back(row(k));
    return out;
}

int MainMenuLayout::item_of(std::string_view routine) const {
    for (std::size_t k = 0; k < routines.size(); ++k)
        if (routines[k] == routine) return static_cast<int>(k) + 1;
    ADD_FAILURE() << "no main-menu item runs \"" << routine << "\"";
    return -1;
}

int MainMenuLayout::row_of(std::string_view routine) const {
    const int k = item_of(routine);
    return k > 0 ? row(k) : -1;
}

std::string MainMenuLayout::text_of(std::string_view routine) const {
    for (std::size_t k = 0; k < routines.size(); ++k)
        if (routines[k] == routine) return texts[k];
    // Quiet on an unknown routine, unlike item_of, which fails the test.
    return {};
}

std::vector<int> MainMenuLayout::screen_rows() const {
    std::vector<int> out;
    // Items that run nothing are skipped but still counted, so later items keep their true rows.
    for (std::size_t k = 0; k < routines.size(); ++k)
        if (!routines[k].empty()) out.push_back(row(static_cast<int>(k) + 1));
    return out;
}

const MainMenuLayout& main_menu() {
    static const MainMenuLayout layout = [] {
        MainMenuLayout l;
        // Fills just the geometry part of the layout; the texts and routines are added below, in
        // table order.
        static_cast<shell::MenuGeometry&>(l) = shell::menu_geometry(app::screens());
        for (const auto& row : app::screens()) {
            if (!row.item) continue;
            l.texts.emplace_back(row.item->text);
            l.routines.emplace_back(row.run ? row.routine : "");
        }
        return l;
    }();
    return layout;
}

shell::ScreenTable menu_of_six() {
    constexpr std::string_view kSix[] = {"PAYMENT", "BALANCEK", "L_COMP", "PB_COMP", "DROP_IN"};
    shell::ScreenTable table;
    for (const auto& row : app::screens())
        if (!row.item || !row.run || std::ranges::find(kSix, row.routine) != std::end(kSix))
            table.push_back(row);
    return table;
}

}  // namespace testing_support
