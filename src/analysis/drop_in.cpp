#include "analysis/drop_in.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/amortization.h"
#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "calc/result_menu.h"
#include "calc/summary_page.h"
#include "formulas/drop_in_figures.h"
#include "formulas/drop_in_result.h"
#include "formulas/field_rules.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"
#include "screen/cp437.h"
#include "screen/field.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace analysis {

namespace {

using formulas::DOLLAR_FMT;
using screen::cp437;

// The titles of the two comparison panels.
constexpr std::string_view kWithout = "Without Principle Prepayments";
constexpr std::string_view kWith = "With Principle Prepayments";

// A number in a field of `width` with `decimals` decimals, leading blanks removed.
std::string number(double v, int width, int decimals = 2) {
    return values::ltrim(values::str(v, width, decimals));
}

// The pre-payment worksheet under the loan: the amount and the starting period,
// edited together, then the number of periods, proposed as the rest of the
// term. False when there is nothing to apply (Esc on the number of periods, a
// zero amount or zero periods): the screen is left.
bool edit_worksheet(shell::App& app, double TERM) {
    auto& t = app.term;
    auto& st = app.state;
    DropInState& drop = drop_in_state(app);
    t.clear(4, 0, 24, 79);
    calc::titled_box(app, 4, 5, 12, 75, "Principle Prepayment Worksheet");
    std::size_t start_on = 0;  // the field editing starts on: the amount, or the period
    for (;;) {
        t.say(7, 10,
              cp437("Scheduled Payment ─> $ ") +
                  values::transform(st.PERIOD_PMT.value_or(0), "@B 999,999,999.99"));
        std::vector<screen::Field> fields;
        t.say(9, 10, "Applying $ ");
        screen::place(t, fields, 9, 22, "drop_amt", &drop.DROP_AMT,
                      std::string(formulas::kExtraRule.picture));
        t.say(9, 34, "To your principle ");
        t.say(11, 10, "Starting with period ");
        screen::place(t, fields, 11, 32, "start_drop", &drop.START_DROP,
                      std::string(formulas::kStartPeriodRule.picture));
        // Esc here ends only this entry.
        screen::read_form(t, fields, start_on);
        if (!formulas::start_within_term(TERM, drop.START_DROP)) {
            shell::ERRMESS(app, formulas::kStartBeyondTerm);
            start_on = 1;
            continue;
        }

        drop.DROP_PER = formulas::proposed_drop_periods(TERM, drop.START_DROP);
        std::vector<screen::Field> periods;
        t.say(11, 37, " For ");
        screen::place(t, periods, 11, 43, "drop_per", &drop.DROP_PER,
                      std::string(formulas::kDropPeriodsRule.picture));
        t.say(11, 47, " Periods");
        if (screen::read_form(t, periods) == screen::key::Esc) return false;
        switch (formulas::check_drop_plan(drop.DROP_AMT, drop.DROP_PER)) {
            case formulas::DropPlan::Apply:
                return true;
            case formulas::DropPlan::Nothing:
                return false;
            case formulas::DropPlan::PeriodsNotPositive:
                shell::ERRMESS(app, formulas::kPeriodsNotPositive);
                start_on = 1;
                break;
            case formulas::DropPlan::AmountNotPositive:
                shell::ERRMESS(app, formulas::kAmountNotPositive);
                start_on = 0;
                break;
        }
    }
}

// "Loan Paid Back in" with its number at `col`, and "Periods" under the
// number, ending where it ends.
void show_payback(shell::App& app, int col, double periods) {
    const std::string n = number(periods, 12);
    const int at = col + 24;
    app.term.say(18, col, cp437("Loan Paid Back in ─>  "));
    app.term.say(18, at, n);
    app.term.say(19, at + static_cast<int>(n.size()) - 7, "Periods");
}

}  // namespace

DropInState& drop_in_state(shell::App& app) {
    return app.kept.of<DropInState>();
}

void DROP_IN(shell::App& app) {
    calc::LoanEntry entry(app, "DROP_IN");
    auto& t = app.term;
    auto& st = app.state;
    DropInState& drop = drop_in_state(app);
    const auto& view_headings = formulas::drop_in_view_headings();
    const auto& print_headings = formulas::drop_in_print_headings();

    // The loan, as every calculator asks for it; here no field waits for Enter
    // when typed full, the date included.
    calc::LoanForm form{.heading = "Principle Reduction Estimation",
                        .prompts = calc::loan_prompts(entry, {.width = 29, .term_gap = 2})};
    form.prompts.push_back(calc::first_date_prompt(
        13, 10, calc::ruled_label("Enter First Payment Date", 29), st.FIRST_DTE));

    const auto calculate = [&] {
        if (st.FIRST_DTE.empty()) st.FIRST_DTE = formulas::first_of_month(app.today());

        // The pre-payments.
        const double PB_PER = entry.TERM;
        st.PERIOD_PMT = formulas::PMTAMT(entry.PV_AMT, entry.INT_RATE / 100, PB_PER);
        const double pmt = *st.PERIOD_PMT;
        drop.START_DROP = 1;
        if (!edit_worksheet(app, entry.TERM)) return calc::After::Leave;
        const double entered = drop.DROP_PER;

        // What they are applied to.
        const std::string dropped = DOLLAR_FMT(drop.DROP_AMT);
        const std::string periods = number(entered, 12);
        const std::string beginning = number(drop.START_DROP, 5, 0);
        const std::string effect =
            "Will have the following effect on your payoff and Interest Paid ";
        t.set_colour(app.colours.MNORMAL);
        t.clear(3, 0, 24, 79);
        calc::titled_box(app, 2, 0, 10, 79, "Principle Prepayment Figures (Estimated)");
        t.say(6, 3,
              "Applying $ " + dropped + " Extra To your principle For " + periods + " Periods ");
        t.say(7, 3, "Beginning Period : " + beginning);
        t.say(9, shell::CENTER(effect), effect);

        // The schedule with them, and the comparison. Pre-payments belong to
        // this screen's schedule alone: DROPIN is on from the building of the
        // schedule until its result menu is left, however it is left.
        screen::Kept<bool> prepayments(drop.DROPIN, true);
        formulas::DropInOutcome plan = formulas::drop_in_plan({.PV_AMT = entry.PV_AMT,
                                                       .INT_RATE = entry.INT_RATE / 100,
                                                       .TERM = PB_PER,
                                                       .first = st.FIRST_DTE,
                                                       .DROP_AMT = drop.DROP_AMT,
                                                       .START_DROP = drop.START_DROP,
                                                       .DROP_PER = drop.DROP_PER});
        st.ARR_PTR = std::move(plan.schedule);
        drop.DROP_PER = plan.DROP_PER_left;
        drop.TOT_DROP = plan.TOT_DROP;
        const formulas::DropInFigures& fig = plan.figures;
        const std::vector<calc::Figure> figures = calc::shown_lines(formulas::figures_of(
            formulas::DropInResult{.amount = entry.PV_AMT,
                                   .rate = entry.INT_RATE,
                                   .payment = pmt,
                                   .figures = fig}));

        t.double_box(11, 0, 22, 39);
        t.double_box(11, 40, 22, 79);
        t.say_colour(11, 4, "  " + std::string(kWithout) + "  ", "N/W+");
        t.say_colour(11, 44, "  " + std::string(kWith) + "  ", "N/W+");
        calc::show_figures(app, figures);
        show_payback(app, 3, fig.periods_without);
        show_payback(app, 43, fig.periods_with);
        const std::string earlier = number(fig.periods_saved, 12) + " Periods Earlier";
        const std::string saving = DOLLAR_FMT(fig.interest_saved) + " In Interest";
        if (fig.earlier()) {
            t.set_colour(app.colours.BLKYEL);
            t.say(20, 43, "Payback " + earlier);
            t.say(21, 43, "Saving $ " + saving);
            t.set_colour(app.colours.MNORMAL);
        }

        // The summary page.
        std::vector<calc::PageText> page{
            calc::page_rule(2),
            calc::page_title(3, "Loan Data"),
            calc::page_rule(4),
            {6, 5, "Loan Amount ---------> " + number(entry.PV_AMT, 12)},
            {7, 5, "Interest Rate -------> " + number(entry.INT_RATE, 5) + "  %"},
            {8, 5, "Term of Loan --------> " + number(entry.TERM, 6) + "  Periods"},
            {9, 5, "First Payment Date --> " + st.FIRST_DTE.to_string()},
            calc::page_rule(12),
            calc::page_title(13, "Principle Prepayment Figures (Estimated)"),
            calc::page_rule(14),
            {18, 5,
             "Applying $ " + dropped + " Extra " + "To your principle For " + periods +
                 " Periods  +"},
            {20, 5, "Beginning Period : " + beginning},
            {22, shell::CENTER(effect), effect},
        };
        // The panel titles, underlined under their words.
        for (const auto& [col, title] : {std::pair{2, kWithout}, std::pair{42, kWith}}) {
            page.push_back({25, col, " " + std::string(title) + " "});
            page.push_back({26, col + 1, std::string(title.size(), '-')});
        }
        page = page + calc::page_lines(figures);
        if (fig.earlier()) {
            page.push_back(
                {38, 3,
                 "* All calculations are estimated with consideration to Arithmetic Rounding"});
        }

        // The result menu.
        return calc::calculator_menu(
            app, entry.CH2, page, calc::MenuTable{*st.ARR_PTR, view_headings, print_headings},
            {.with_table =
                 {.view = 3, .print = 22, .screen_print = 43, .recalc = 58, .main_menu = 68}},
            {.row = 24, .clear_top = 23, .clear_bottom = 24});
    };
    // Every pass starts on the first of this month.
    calc::run_calculator(app, entry.routine, form, calculate,
                         [&] { st.FIRST_DTE = formulas::first_of_month(app.today()); });
}

}  // namespace analysis
