/*
 * Builds the prompts of a loan form and runs the form until its values pass. The builders turn
 * rules and fields into FormPrompts that point at the caller's variables, so those variables must
 * outlive the form. edit_loan_form places the prompts as fields, lets the user edit them, then
 * tests the values; on a failure it shows the message and edits again from the field concerned.
 * High limits are held during editing, low limits only afterwards.
 */
#include "calc/loan_form.h"

#include <algorithm>
#include <utility>

#include "calc/panel.h"
#include "screen/cp437.h"
#include "screen/field.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace calc {

namespace {

int field_col(const FormPrompt& p) {
    return screen::field_col(p.col, p.label);
}

// A date prompt carries no picture, so its width is fixed; other fields are one column wide for
// each picture character.
int field_width(const FormPrompt& p) {
    if (std::holds_alternative<values::Date*>(p.var)) return 10;
    return static_cast<int>(p.picture.size());
}

}  // namespace

bool edit_loan_form(shell::App& app, const LoanForm& form) {
    auto& t = app.term;
    shell::ANYHEAD(app, form.heading, "F1");
    t.set_colour(app.colours.MNORMAL);
    titled_box(app, form.top, form.left, form.bottom, form.right, form.box_title);
    // Index of the prompt to resume on; 0 starts at the first field and feeds no keystrokes.
    std::size_t restart = 0;
    for (;;) {
        // Confirm mode, from the prompt that asks for it on, lasts for the
        // editing alone.
        const int key = [&] {
            screen::Kept<bool> confirm(t.settings().confirm);
            std::vector<screen::Field> fields;
            for (const auto& p : form.prompts) {
                if (p.confirm) t.settings().confirm = true;
                t.say(p.row, p.col, p.label);
                // Fields are placed in prompt order, so a prompt's index is also the number of
                // fields before it, which the restart below counts on.
                screen::place(t, fields, p.row, field_col(p), p.name, p.var, p.picture, p.check);
                if (!p.suffix.empty()) t.say(p.row, p.suffix_col, p.suffix);
            }
            // Editing starts again on the failing field by feeding Enter
            // keystrokes, in place of anything typed ahead.
            if (restart > 0) t.clear_buffer();
            // One Enter steps over one field: if the term fails as prompt 2, two Enters pass the
            // amount and the rate and editing stops on the term.
            for (std::size_t k = 0; k < restart; ++k) t.feed(screen::key::Enter);
            return screen::read_form(t, fields);
        }();
        // Esc skips the checks, so after false the variables may hold values that were never
        // tested.
        if (key == screen::key::Esc) return false;
        restart = 0;
        std::vector<FormCheck> checks;
        for (std::size_t k = 0; k < form.prompts.size(); ++k) {
            const FormPrompt& p = form.prompts[k];
            if (p.refuse_low == nullptr) continue;
            // A low limit works only on a double prompt; std::get throws for a string or date
            // variable.
            const auto* var = std::get<double*>(p.var);
            const formulas::FieldRule* rule = p.refuse_low;
            checks.push_back({[var, rule] { return !rule->above_low(*var); },
                              std::string(rule->message), k});
        }
        // The form's own checks come after the refusals, so they run only once each low limit has
        // passed and may rely on that.
        checks.insert(checks.end(), form.checks.begin(), form.checks.end());
        // Points into `checks`, which must stay unchanged until the message and field have been
        // read.
        const FormCheck* failed = nullptr;
        for (const auto& c : checks) {
            if (c.fails()) {
                failed = &c;
                break;
            }
        }
        if (!failed) return true;
        shell::ERRMESS(app, failed->message, 12);
        restart = failed->field;
    }
}

std::string ruled_label(std::string_view text, int width) {
    std::string label = screen::cp437(text) + ' ';
    // For "Enter Loan Amount" and width 29, the label with its blank is 18 long, so the rule gets
    // 29 - 18 - 2 = 9 characters. Code page 437 has one byte a column, so size() counts columns.
    // The floor of 0 keeps a long text from turning into a huge unsigned count.
    const int rule = std::max(0, width - static_cast<int>(label.size()) - 2);
    return label + std::string(static_cast<std::size_t>(rule), '\xC4') + "> ";
}

FormPrompt number_prompt(int row, int col, std::string label, std::string name, double& var,
                         const formulas::FieldRule& rule, bool held_high, bool refuse_low) {
    FormPrompt p{.row = row,
                 .col = col,
                 .label = std::move(label),
                 .name = std::move(name),
                 .var = &var,
                 .picture = std::string(rule.picture)};
    // The check reads var and rule by reference each time it runs, so both must live as long as
    // the prompt.
    if (held_high) p.check = [&var, &rule] { return rule.below_high(var); };
    if (refuse_low) p.refuse_low = &rule;
    return p;
}

FormPrompt amount_prompt(int row, int col, std::string label, double& PV_AMT) {
    return number_prompt(row, col, std::move(label), "pv_amt", PV_AMT, formulas::kAmountRule, true,
                         true);
}

FormPrompt rate_prompt(int row, int col, std::string label, double& INT_RATE, std::string suffix,
                       int suffix_col) {
    FormPrompt p = number_prompt(row, col, std::move(label), "int_rate", INT_RATE, formulas::kRateRule,
                                 true, true);
    p.suffix = std::move(suffix);
    p.suffix_col = suffix_col;
    return p;
}

FormPrompt term_prompt(int row, int col, std::string label, double& TERM, std::string suffix,
                       int suffix_col) {
    FormPrompt p =
        number_prompt(row, col, std::move(label), "term", TERM, formulas::kTermRule, true, true);
    p.suffix = std::move(suffix);
    p.suffix_col = suffix_col;
    return p;
}

NumberField amount_field(LoanEntry& entry) {
    return {.ask = "Enter Loan Amount", .name = "pv_amt", .var = &entry.PV_AMT,
            .rule = &formulas::kAmountRule};
}

NumberField rate_field(LoanEntry& entry, int gap) {
    return {.ask = "Enter Interest Rate", .name = "int_rate", .var = &entry.INT_RATE,
            .rule = &formulas::kRateRule, .suffix = " %", .gap = gap};
}

NumberField term_field(LoanEntry& entry, int gap) {
    return {.ask = "Enter Term of Loan", .name = "term", .var = &entry.TERM,
            .rule = &formulas::kTermRule, .suffix = " Periods", .gap = gap};
}

std::vector<FormPrompt> field_prompts(const std::vector<NumberField>& fields, const PromptsAt& at) {
    std::vector<FormPrompt> prompts;
    int row = at.row;
    for (const NumberField& f : fields) {
        // `var` and `rule` default to null in NumberField but are dereferenced here, so each field
        // must set both.
        FormPrompt p = number_prompt(row, at.col, ruled_label(f.ask, at.width), f.name, *f.var,
                                     *f.rule, f.held_high, f.refuse_low);
        if (!f.suffix.empty()) {
            p.suffix = f.suffix;
            // Needs the finished label and picture, since the suffix column is worked out from
            // both.
            p.suffix_col = after_field(p, f.gap);
        }
        prompts.push_back(std::move(p));
        row += at.step;
    }
    return prompts;
}

std::vector<FormPrompt> loan_prompts(LoanEntry& entry, const LoanPromptsAt& at) {
    // Row and step keep their PromptsAt defaults of 7 and 2, which gives rows 7, 9 and 11.
    return field_prompts(
        {amount_field(entry), rate_field(entry, at.rate_gap), term_field(entry, at.term_gap)},
        {.col = at.col, .width = at.width});
}

FormPrompt first_date_prompt(int row, int col, std::string label, values::Date& FIRST_DTE,
                             bool confirm) {
    // No check or refusal is attached, so any test of the date after the form has to come from
    // LoanForm::checks.
    return {.row = row,
            .col = col,
            .label = std::move(label),
            .name = "first_dte",
            .var = &FIRST_DTE,
            .confirm = confirm};
}

int after_field(const FormPrompt& prompt, int gap) {
    // A field 10 wide at column 40 ends at 40 + 10 - 1 = 49, so a gap of 1 gives column 50.
    return field_col(prompt) + field_width(prompt) - 1 + gap;
}

}  // namespace calc
