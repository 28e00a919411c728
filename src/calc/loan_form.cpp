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
                screen::place(t, fields, p.row, field_col(p), p.name, p.var, p.picture, p.check);
                if (!p.suffix.empty()) t.say(p.row, p.suffix_col, p.suffix);
            }
            // Editing starts again on the failing field by feeding Enter
            // keystrokes, in place of anything typed ahead.
            if (restart > 0) t.clear_buffer();
            for (std::size_t k = 0; k < restart; ++k) t.feed(screen::key::Enter);
            return screen::read_form(t, fields);
        }();
        if (key == screen::key::Esc) return false;
        restart = 0;
        const FormCheck* failed = nullptr;
        for (const auto& c : form.checks) {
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
    const int rule = std::max(0, width - static_cast<int>(label.size()) - 2);
    return label + std::string(static_cast<std::size_t>(rule), '\xC4') + "> ";
}

FormPrompt number_prompt(int row, int col, std::string label, std::string name, double& var,
                         const formulas::FieldRule& rule, bool held_high) {
    FormPrompt p{.row = row,
                 .col = col,
                 .label = std::move(label),
                 .name = std::move(name),
                 .var = &var,
                 .picture = std::string(rule.picture)};
    if (held_high) p.check = [&var, &rule] { return rule.below_high(var); };
    return p;
}

FormPrompt amount_prompt(int row, int col, std::string label, double& PV_AMT) {
    return number_prompt(row, col, std::move(label), "pv_amt", PV_AMT, formulas::kAmountRule, true);
}

FormPrompt rate_prompt(int row, int col, std::string label, double& INT_RATE, std::string suffix,
                       int suffix_col) {
    FormPrompt p =
        number_prompt(row, col, std::move(label), "int_rate", INT_RATE, formulas::kRateRule, true);
    p.suffix = std::move(suffix);
    p.suffix_col = suffix_col;
    return p;
}

FormPrompt term_prompt(int row, int col, std::string label, double& TERM, std::string suffix,
                       int suffix_col) {
    FormPrompt p =
        number_prompt(row, col, std::move(label), "term", TERM, formulas::kTermRule, true);
    p.suffix = std::move(suffix);
    p.suffix_col = suffix_col;
    return p;
}

std::vector<FormPrompt> loan_prompts(LoanEntry& entry, const LoanPromptsAt& at) {
    std::vector<FormPrompt> prompts{
        amount_prompt(7, at.col, ruled_label("Enter Loan Amount", at.width), entry.PV_AMT),
        rate_prompt(9, at.col, ruled_label("Enter Interest Rate", at.width), entry.INT_RATE, " %"),
        term_prompt(11, at.col, ruled_label("Enter Term of Loan", at.width), entry.TERM,
                    " Periods"),
    };
    prompts[1].suffix_col = after_field(prompts[1], at.rate_gap);
    prompts[2].suffix_col = after_field(prompts[2], at.term_gap);
    return prompts;
}

FormPrompt first_date_prompt(int row, int col, std::string label, values::Date& FIRST_DTE,
                             bool confirm) {
    return {.row = row,
            .col = col,
            .label = std::move(label),
            .name = "first_dte",
            .var = &FIRST_DTE,
            .confirm = confirm};
}

int after_field(const FormPrompt& prompt, int gap) {
    return field_col(prompt) + field_width(prompt) - 1 + gap;
}

FormCheck low_check(const double& var, const formulas::FieldRule& rule, std::size_t field) {
    return {[&var, &rule] { return !rule.above_low(var); }, std::string(rule.message), field};
}

std::vector<FormCheck> loan_checks(const LoanEntry& entry, std::size_t amount_field,
                                   std::size_t rate_field, std::size_t term_field) {
    return {
        low_check(entry.PV_AMT, formulas::kAmountRule, amount_field),
        low_check(entry.INT_RATE, formulas::kRateRule, rate_field),
        low_check(entry.TERM, formulas::kTermRule, term_field),
    };
}

}  // namespace calc
