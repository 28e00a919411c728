#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/loan_entry.h"
#include "formulas/field_rules.h"
#include "shell/app.h"
#include "values/date.h"

namespace calc {

// One prompt of a loan entry form: the label, the field one column after it,
// and an optional text beside the field. Several prompts may share a row.
struct FormPrompt {
    int row = 0;
    int col = 0;
    std::string label{};  // code-page-437 text
    std::string name{};   // the field's name, for help
    std::variant<double*, std::string*, values::Date*> var{};
    std::string picture{};
    std::function<bool()> check{};  // while editing
    std::string suffix{};
    int suffix_col = -1;
    bool confirm = false;  // confirm mode on from this field to the end of the form
    // After the form a value not above this rule's low limit is refused with
    // the rule's message and editing starts again here (none: any value passes).
    const formulas::FieldRule* refuse_low = nullptr;
};

// A test of the values after the form, beyond the prompts' own refusals; the
// first one that fails shows its message and editing starts again on its field
// (an index into the prompts).
struct FormCheck {
    std::function<bool()> fails;
    std::string message;
    std::size_t field = 0;
};

// The boxed data-entry form every calculator opens with.
struct LoanForm {
    std::string heading{};                                        // ANYHEAD title
    std::string box_title = "Enter Loan Calculation Data Below";  // "N/W+", under the top
    int top = 4, left = 5, bottom = 15, right = 75;
    std::vector<FormPrompt> prompts{};
    std::vector<FormCheck> checks{};  // tested after the prompts' refusals
};

// Draws the heading and the box, then edits the form until the prompts'
// refusals (in the prompts' order) and then the checks pass. False when the
// user left with Esc.
bool edit_loan_form(shell::App& app, const LoanForm& form);

// A prompt's label as the forms rule it out: `text`, a blank, the rule and
// "> ", `width` columns in all ("Enter Loan Amount ─────────> " is 29), in code
// page 437. A text too long for `width` keeps all of it and gets no rule.
std::string ruled_label(std::string_view text, int width);

// A number field with the picture of its rule; `held_high` holds the rule's
// high limit while the field is edited, `refuse_low` refuses a value not above
// its low limit after the form.
FormPrompt number_prompt(int row, int col, std::string label, std::string name, double& var,
                         const formulas::FieldRule& rule, bool held_high = false,
                         bool refuse_low = false);

// The three loan fields every calculator asks for, with their pictures, the
// limits they keep while editing and their refusal after the form. `label` is
// the whole prompt text.
FormPrompt amount_prompt(int row, int col, std::string label, double& PV_AMT);
FormPrompt rate_prompt(int row, int col, std::string label, double& INT_RATE,
                       std::string suffix = {}, int suffix_col = -1);
FormPrompt term_prompt(int row, int col, std::string label, double& TERM, std::string suffix = {},
                       int suffix_col = -1);

// One number field of a calculator's form: what its prompt asks (ruled out to
// the form's width), the name F1 is told, the value it edits and its rule
// (picture, limits, message), the text after the field, `gap` columns after
// its last position (1: from the next column on), whether the rule's high
// limit is held while editing and whether a value not above its low limit is
// refused after the form.
struct NumberField {
    std::string_view ask;
    std::string name;
    double* var = nullptr;
    const formulas::FieldRule* rule = nullptr;
    std::string suffix{};
    int gap = 1;
    bool held_high = true;
    bool refuse_low = true;
};

// The loan's fields, editing the entry's PV_AMT, INT_RATE (" %" after it) and
// TERM (" Periods").
NumberField amount_field(LoanEntry& entry);
NumberField rate_field(LoanEntry& entry, int gap = 1);
NumberField term_field(LoanEntry& entry, int gap = 1);

// Where a form's fields stand: the column of the labels, the width they are
// ruled out to, the first field's row and the rows from one to the next.
struct PromptsAt {
    int col = 10;
    int width = 0;
    int row = 7;
    int step = 2;
};

// The prompts of a calculator's own fields, one a row, in the order given.
std::vector<FormPrompt> field_prompts(const std::vector<NumberField>& fields, const PromptsAt& at);

// Where a form asks for the loan: the column of the labels, the width they are
// ruled out to, and how far after the rate's and the term's fields their " %"
// and " Periods" stand (1: from the next column on).
struct LoanPromptsAt {
    int col = 10;
    int width = 0;
    int rate_gap = 1;
    int term_gap = 1;
};

// The loan's amount, rate and term prompts, in that order on rows 7, 9 and 11.
std::vector<FormPrompt> loan_prompts(LoanEntry& entry, const LoanPromptsAt& at);

// The first payment date, edited in `FIRST_DTE`; with `confirm` this field
// and any after it wait for Enter when typed full.
FormPrompt first_date_prompt(int row, int col, std::string label, values::Date& FIRST_DTE,
                             bool confirm = false);

// The column `gap` columns after the last position of a prompt's field.
int after_field(const FormPrompt& prompt, int gap);


}  // namespace calc
