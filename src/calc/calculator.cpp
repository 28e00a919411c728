/*
 * Drives a loan calculator from its form to its result menu. run_calculator alternates between the
 * form and the caller's calculate. Within calculate, show_results draws the figures and returns
 * the summary page, which calculator_menu takes for its Screen Print option; the After value the
 * menu ends with tells the loop whether to go round again.
 */
#include "calc/calculator.h"

#include <utility>

namespace calc {

void run_calculator(shell::App& app, screen::Routine& routine, const LoanForm& form,
                    const std::function<After()>& calculate,
                    const std::function<void()>& before_form, int line) {
    for (;;) {
        routine.at(line);
        if (before_form) before_form();
        // The form edits variables that outlive the pass, so after Re-Calc it opens on their last
        // values unless before_form resets them.
        if (!edit_loan_form(app, form)) return;
        if (calculate() == After::Leave) return;
    }
}

std::vector<PageText> show_results(shell::App& app, const std::string& figures_title,
                                   const std::vector<Figure>& figures) {
    result_panels(app, figures_title);
    show_figures(app, figures);
    return result_page_frame(figures_title) + page_lines(figures);
}

After calculator_menu(shell::App& app, int& CH2, const std::vector<PageText>& page,
                      const std::optional<MenuTable>& table, const MenuCols& cols, MenuRows rows,
                      std::vector<ResultOption> first) {
    std::vector<ResultOption> options = std::move(first);
    const auto screen_print = [&](int col) {
        // Holding the page by reference is enough, because result_menu runs the actions before
        // this call returns.
        return screen_print_option(app, col, CH2,
                                   [&page](writers::PrintChannel& out) { write_page(out, page); });
    };
    // The order of the pushes is the order of the menu: with no options in `first`, Screen Print
    // is choice 3 with a table and choice 1 without.
    if (table) {
        const MenuCols::WithTable& at = cols.with_table;
        options.push_back(view_option(app, at.view, table->view_text, table->title, table->table,
                                      table->view_headings));
        options.push_back(print_option(app, at.print, table->print_text, table->table,
                                       table->print_headings, CH2, table->TERM));
        options.push_back(screen_print(at.screen_print));
        options.push_back(recalc_option(at.recalc));
        options.push_back(main_menu_option(at.main_menu));
    } else {
        const MenuCols::WithoutTable& at = cols.without_table;
        options.push_back(screen_print(at.screen_print));
        options.push_back(recalc_option(at.recalc));
        options.push_back(main_menu_option(at.main_menu));
    }
    return result_menu(app, options, CH2, rows);
}

}  // namespace calc
