#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/print_channel.h"
#include "shell/app.h"
#include "values/table_view.h"

namespace calc {

// What the result action menu does after an option.
enum class After { Again, Recalc, Leave };

struct ResultOption {
    int col = 0;
    std::string text;
    std::function<After()> action;
};

// Where a result menu stands: its row, and the rows blanked before each showing.
struct MenuRows {
    int row = 23;
    int clear_top = 23, clear_bottom = 23;
};

// The light-bar menu of a results screen, shown again after each option until
// one recalculates or leaves (Esc leaves). SHOWK1 is cleared and the rows
// blanked before each showing. CH2 is the screen's menu variable, shared with
// the destination menu.
After result_menu(shell::App& app, const std::vector<ResultOption>& options, int& CH2,
                  MenuRows rows = {});

// The options every calculator's menu is made of.
// A table in the viewer window under `title`.
ResultOption view_option(shell::App& app, int col, std::string text, std::string title,
                         values::TableView table, const std::vector<std::string>& headings);
// The table output sequence: report, print file or worksheet. TERM is the
// calling screen's term, which the comparison report's title shows.
ResultOption print_option(shell::App& app, int col, std::string text, values::TableView table,
                          const std::vector<std::string>& headings, int& CH2, double TERM = 0);
// "Screen Print": the summary output sequence around the screen's page.
ResultOption screen_print_option(shell::App& app, int col, int& CH2,
                                 std::function<void(writers::PrintChannel&)> page);
ResultOption recalc_option(int col);
ResultOption main_menu_option(int col);

}  // namespace calc
