#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "values/date.h"
#include "shell/app.h"

namespace loan {

// One prompt of a loan entry form: the label, the field right after it, and an
// optional text beside the field.
struct FormPrompt {
    int row = 0;
    int col = 0;
    std::string label;  // code-page-437 text
    std::string name;   // the field's name, for help
    std::variant<double*, std::string*, values::Date*> var;
    std::string picture;
    std::function<bool()> check;  // while editing
    std::string suffix;
    int suffix_col = -1;
    bool confirm = false;  // confirm mode on from this field to the end of the form
};

// A test of the values after the form; the first one that fails shows its
// message and editing starts again on its field.
struct FormCheck {
    std::function<bool()> fails;
    std::string message;
    std::size_t field = 0;
};

// The boxed data-entry form every calculator opens with.
struct LoanForm {
    std::string heading;    // ANYHEAD title
    std::string box_title;  // in "N/W+" on the row under the top of the box
    int top = 4, left = 5, bottom = 15, right = 75;
    std::vector<FormPrompt> prompts;
    std::vector<FormCheck> checks;
};

// Draws the heading and the box, then edits the form until the checks pass.
// False when the user left with Esc.
bool edit_loan_form(shell::App& app, const LoanForm& form);

// The amortization question: asks, keeps the answer in AMORT, true for yes.
bool ask_amortization(shell::App& app, std::string& AMORT);

// The first day of today's month.
values::Date first_of_month(const shell::App& app);

}  // namespace loan
