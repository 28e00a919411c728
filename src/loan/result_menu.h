#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/app.h"

namespace loan {

// What the result action menu does after an option.
enum class After { Again, Recalc, Leave };

struct ResultOption {
    int col = 0;
    std::string text;
    std::function<After()> action;
};

// The light-bar menu on row 23 of a results screen, shown again after each
// option until one recalculates or leaves (Esc leaves). CH2 is the screen's menu
// variable, shared with the destination menu.
After result_menu(shell::App& app, const std::vector<ResultOption>& options, int& CH2);

}  // namespace loan
