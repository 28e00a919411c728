/*
 * Puts a loan form on the screen and holds the user there until its values pass. Each pass places
 * the fields anew over the caller's variables, so what was typed stays in them, then runs the
 * checks in order. The prompts and checks reach the same values through pointers and closures,
 * which must outlive the call.
 */
#include "loan/loan_form.h"

#include "screen/field.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace loan {

bool edit_loan_form(shell::App& app, const LoanForm& form) {
    auto& t = app.term;
    shell::ANYHEAD(app, form.heading, "F1");
    t.set_colour(app.colours.MNORMAL);
    t.double_box(form.top, form.left, form.bottom, form.right);
    t.say_colour(form.top + 1, shell::CENTER(form.box_title), form.box_title, "N/W+");
    std::size_t restart = 0;
    for (;;) {
        std::vector<screen::Field> fields;
        for (const auto& p : form.prompts) {
            if (p.confirm) t.settings().confirm = true;
            t.say(p.row, p.col, p.label);
            // As "@ SAY ... GET": the field one column clear of the label.
            int col = p.col + static_cast<int>(p.label.size()) + 1;
            screen::place(t, fields, p.row, col, p.name, p.var, p.picture, p.check);
            if (!p.suffix.empty()) t.say(p.row, p.suffix_col, p.suffix);
        }
        // Editing starts again on the failing field by feeding Enter keystrokes,
        // in place of anything typed ahead.
        if (restart > 0) t.clear_buffer();
        // One Enter is fed for each field ahead of the failing one: a check with field 2 feeds
        // two, which pass fields 0 and 1. Field 0 needs none, so restart can stay 0.
        for (std::size_t k = 0; k < restart; ++k) t.feed(screen::key::Enter);
        int key = screen::read_form(t, fields);
        // Confirm mode is switched off before the Esc test, so neither way out leaves it on.
        t.settings().confirm = false;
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

bool ask_amortization(shell::App& app, std::string& AMORT) {
    AMORT = shell::RDY(app, "Calculate Amortization Table");
    return AMORT == "Y" || AMORT == "y";
}

values::Date first_of_month(const shell::App& app) {
    values::Date today = app.today();
    // Every month has a day 1, so the result can be dereferenced unchecked.
    return *values::Date::from_ymd(today.year(), today.month(), 1);
}

}  // namespace loan
