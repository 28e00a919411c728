#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "calc/result_menu.h"
#include "calc/summary_page.h"
#include "screen/term.h"
#include "shell/app.h"
#include "values/table_view.h"

// The skeleton every loan calculator follows: its form and the checks after
// it, the figures on the result panels, the summary page made of the same
// lines, and the result menu around the table it may offer.
namespace calc {

// The calculator's loop: `before_form`, then the form until its checks pass
// (Esc leaves), then `calculate`, which works out and shows the results and
// gives what its result menu ended with: the form again on Re-Calc, out on
// Leave. The routine is recorded at the caller's line at the top of every pass.
void run_calculator(shell::App& app, screen::Routine& routine, const LoanForm& form,
                    const std::function<After()>& calculate,
                    const std::function<void()>& before_form = {}, int line = __builtin_LINE());

// Draws the results screen (the panels under `figures_title`, then the
// figures) and gives its summary page: the panels' frame and the figures.
std::vector<PageText> show_results(shell::App& app, const std::string& figures_title,
                                   const std::vector<Figure>& figures);

// The table a result menu offers to view in the window and to print.
struct MenuTable {
    values::TableView table;
    const std::vector<std::string>& view_headings;
    const std::vector<std::string>& print_headings;
    std::string view_text = "View Amortization";
    std::string print_text = "Print Amortization";
    std::string title = " Amortization Table ";
    double TERM = 0;  // for the comparison report's title
};

// The columns of a result menu's standard items, where they stand with the
// table's view and print and where they stand without a table.
struct MenuCols {
    struct WithTable {
        int view = 0, print = 0, screen_print = 0, recalc = 0, main_menu = 0;
    } with_table{};
    struct WithoutTable {
        int screen_print = 0, recalc = 0, main_menu = 0;
    } without_table{};
};

// The result menu of a calculator: the screen's own options `first`, the
// table's view and print when there is a table, then "Screen Print" of
// `page`, "Re-Calc" and "Main Menu". Loops as result_menu does.
After calculator_menu(shell::App& app, int& CH2, const std::vector<PageText>& page,
                      const std::optional<MenuTable>& table, const MenuCols& cols, MenuRows rows = {},
                      std::vector<ResultOption> first = {});

}  // namespace calc
