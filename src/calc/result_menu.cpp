/*
 * Runs the menu under a results screen and makes its standard options. Each option carries an
 * action, and the After value it returns steers the loop: Again shows the menu once more, while
 * Recalc and Leave go back to the caller. Viewing and printing return Again, so the results stay
 * available afterwards.
 */
#include "calc/result_menu.h"

#include "output/sequences.h"
#include "output/viewer.h"
#include "screen/menu.h"
#include "screen/term.h"

namespace calc {

After result_menu(shell::App& app, const std::vector<ResultOption>& options, int& CH2,
                  MenuRows rows) {
    auto& t = app.term;
    for (;;) {
        app.state.SHOWK1 = false;
        t.clear(rows.clear_top, 0, rows.clear_bottom, 79);
        std::vector<screen::MenuItem> items;
        // Items follow the order of `options`, so the choice number leads back to the right
        // action.
        for (const auto& o : options) items.push_back({rows.row, o.col, o.text, ""});
        int choice = screen::menu_to(t, items, CH2, "CH2");
        if (choice == 0) return After::Leave;
        // Choices count from 1 because 0 is Esc; choice 1 runs options[0].
        After next = options[static_cast<std::size_t>(choice - 1)].action();
        if (next != After::Again) return next;
    }
}

ResultOption view_option(shell::App& app, int col, std::string text, std::string title,
                         values::TableView table, const std::vector<std::string>& headings) {
    // The title moves into the action, but the headings are only referenced, so the caller's
    // vector must outlive the option.
    return {col, std::move(text), [&app, title = std::move(title), table, &headings] {
                output::view_table(app, title, table, headings);
                return After::Again;
            }};
}

ResultOption print_option(shell::App& app, int col, std::string text, values::TableView table,
                          const std::vector<std::string>& headings, int& CH2, double TERM) {
    // CH2 is held by reference too, so the output sequence works on the same variable as the menu.
    return {col, std::move(text), [&app, table, &headings, &CH2, TERM] {
                output::table_out(app, table, headings, CH2, TERM);
                return After::Again;
            }};
}

ResultOption screen_print_option(shell::App& app, int col, int& CH2,
                                 std::function<void(writers::PrintChannel&)> page) {
    return {col, "Screen Print", [&app, &CH2, page = std::move(page)] {
                output::summary_out(app, CH2, page);
                return After::Again;
            }};
}

ResultOption recalc_option(int col) {
    return {col, "Re-Calc", [] { return After::Recalc; }};
}

ResultOption main_menu_option(int col) {
    return {col, "Main Menu", [] { return After::Leave; }};
}

}  // namespace calc
