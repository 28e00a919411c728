#include "loan/interest_due.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "calc/panel.h"
#include "formulas/field_rules.h"
#include "formulas/interest.h"
#include "formulas/interest_result.h"
#include "screen/field.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/menu.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace loan {

using formulas::kInterestAmountRule;

using formulas::Compounding;

using formulas::DaySpan;
using formulas::future_value;
using formulas::interest_span;
using formulas::kDaysRule;
using formulas::kInterestRateRule;
using formulas::kYearDaysRule;

namespace {

using screen::CursorShape;

constexpr std::string_view kFieldColour = "GR+/B,W+/R";
constexpr int kLabelCol = 24;

int field_col(std::string_view label) {
    return screen::field_col(kLabelCol, label);
}

constexpr std::string_view kStartLabel = "Starting Date : ", kEndLabel = "Ending Date : ",
                           kDaysLabel = "Number of Days : ", kAmountLabel = "Amount : $ ",
                           kRateLabel = "Rate : ", kYearLabel = "Days per Year : ";
constexpr std::string_view kRatePicture = kInterestRateRule.picture,
                           kMoneyPicture = kInterestAmountRule.picture;

const std::vector<screen::MenuItem>& compounding_items() {
    static const std::vector<screen::MenuItem> items{
        {13, 36, " Simple ", ""},
        {13, 46, " Annually ", ""},
        {13, 58, " Monthly ", ""},
    };
    return items;
}

// A label and, in the field colours, a value where its field stands.
void show_value(screen::Term& t, int row, std::string_view label, const std::string& value) {
    t.say(row, kLabelCol, label);
    t.say_colour(row, field_col(label), value, kFieldColour);
}

}  // namespace

void INTDUE(shell::App& app, const screen::HotKeyContext&) {
    auto& t = app.term;
    screen::Routine routine(t, "INTDUE");
    auto& set = t.settings();

    // The values of this call, kept from pass to pass.
    values::Date dt1 = app.today(), dt2 = app.today();
    double days = 0, amt = 0, rate = 1.0, yrdays = 360;
    int comp_type = 1;
    DaySpan last{};  // the span of the last calculation

    // Six decimals while it is open; what it covers comes back on the way out.
    screen::Kept<bool> not_fixed(set.fixed, false);
    screen::Kept<int> six_decimals(set.decimals, 6);
    const CursorShape shape = t.cursor_shape();
    screen::CursorFor cursor(t, CursorShape::Normal);
    screen::SavedScreen saved(t);
    screen::KeptColour colour(t);

    for (;;) {
        routine.at();
        // The window, its fields and the compounding choices.
        shell::GIVEBOX(app, 5, 15, 20, 70, app.colours.MNORMAL);
        t.say(5, 30, "  Interest Calculator  ");
        std::vector<screen::Field> form;
        {
            // The fields are placed out of confirm mode; they are edited in the
            // mode in force.
            screen::Kept<bool> unconfirmed(set.confirm, false);
            auto prompt = [&](int row, std::string_view label, std::string name, auto* var,
                              std::string_view picture) {
                t.say(row, kLabelCol, label);
                screen::place(t, form, row, field_col(label), std::move(name), var,
                              std::string(picture), {}, kFieldColour);
            };
            prompt(7, kStartLabel, "dt1", &dt1, "");
            prompt(8, kEndLabel, "dt2", &dt2, "");
            prompt(9, kDaysLabel, "days", &days, kDaysRule.picture);
            prompt(10, kAmountLabel, "amt", &amt, kMoneyPicture);
            prompt(11, kRateLabel, "rate", &rate, kRatePicture);
            // Seven columns on from where the rate field leaves the cursor.
            t.say(11, field_col(kRateLabel) + static_cast<int>(kRatePicture.size()) + 7, "% ");
            prompt(12, kYearLabel, "yrdays", &yrdays, kYearDaysRule.picture);
        }
        t.say(13, kLabelCol, "Compound : ");
        for (const auto& item : compounding_items()) t.say(item.row, item.col, item.text);
        t.say(20, 38, " ESC to Quit ");

        if (screen::read_form(t, form) == screen::key::Esc) return;
        int choice = comp_type;
        if (screen::menu_to(t, compounding_items(), choice, "comp_type") == 0) return;
        comp_type = choice;

        // The span. An emptied date has no place in time: the start date is
        // today again, and an end date of its own the start date.
        if (dt1.empty()) dt1 = app.today();
        if (dt2.empty()) dt2 = dt1;
        const auto span = interest_span({dt1, dt2, std::lround(days)}, last);
        if (!span) {
            shell::ERRMESS(app, "Time Duration is zero, Please Re-enter.", 12);
            continue;
        }
        dt1 = span->start;
        dt2 = span->end;
        days = static_cast<double>(span->days);
        show_value(t, 7, kStartLabel, dt1.to_string());
        show_value(t, 8, kEndLabel, dt2.to_string());
        t.say(7, 52, dt1.weekday_name());
        t.say(8, 52, dt2.weekday_name());
        show_value(t, 9, kDaysLabel, values::transform(static_cast<double>(dt2 - dt1), kDaysRule.picture));

        // The figures.
        const double fv =
            future_value(amt, rate / 100, days, yrdays, static_cast<Compounding>(comp_type));
        last = *span;
        t.say(14, 16, std::string(54, '\xCD'));
        calc::show_figures(app, calc::shown_lines(formulas::figures_of(formulas::InterestResult{
                                    .interest_due = fv - amt, .future_value = fv})));

        // The wait in the caller's cursor, then the next pass with every value
        // kept.
        screen::CursorFor callers(t, shape, CursorShape::Normal);
        t.say(20, 30, " Press any key to continue . . .");
        t.wait_key();
    }
}

}  // namespace loan
