#include "analysis/pb_comp.h"

#include <optional>
#include <string>
#include <vector>

#include "calc/amortization.h"
#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "calc/result_menu.h"
#include "calc/summary_page.h"
#include "formulas/compterm.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/payback_result.h"
#include "formulas/payback_search.h"
#include "formulas/schedule_headings.h"
#include "screen/cp437.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace analysis {

namespace {

using screen::cp437;

// The payback search with its progress line: "Calculating ." on row 22 and one
// more dot every 50 terms, each shown at once so the line grows as the search
// goes on.
int search_payback(shell::App& app, double PV_AMT, double rate, double APPL_PMTS) {
    auto& t = app.term;
    const std::string line = "Calculating .";
    t.say(22, 1, line);
    t.present();
    int col = 1 + static_cast<int>(line.size());
    return formulas::payback_search(PV_AMT, rate, APPL_PMTS, [&t, &col](int) {
        t.say(22, col++, ".");
        t.present();
    });
}

}  // namespace

void PB_COMP(shell::App& app) {
    calc::LoanEntry entry(app, "PB_COMP");
    auto& t = app.term;
    auto& st = app.state;
    double APPL_PMTS = 0;
    const auto& headings = formulas::payback_headings();

    // The form: amount, rate and, in the term's place, the payment the user
    // wants to make, refused after the form when not above zero as the term is.
    calc::LoanForm form{
        .heading = "Loan Payback Comparisons",
        .prompts = calc::field_prompts({calc::amount_field(entry), calc::rate_field(entry, 3),
                                        {.ask = "Enter Desired Payment Amount",
                                         .name = "appl_pmts",
                                         .var = &APPL_PMTS,
                                         .rule = &formulas::kDesiredPaymentRule,
                                         .held_high = false}},
                                       {.width = 32})};

    const auto calculate = [&] {
        const bool asked = calc::ask_amortization(app, entry.AMORT);
        const double rate = entry.INT_RATE / 100;

        // The payback term, and the schedule for it when it is asked for.
        const double PB_PER = search_payback(app, entry.PV_AMT, rate, APPL_PMTS);
        st.PERIOD_PMT = formulas::PMTAMT(entry.PV_AMT, rate, PB_PER);
        st.FIRST_DTE = formulas::first_of_month(app.today());
        if (asked) st.ARR_PTR = calc::build_schedule(app, st.FIRST_DTE, entry.PV_AMT, rate, PB_PER);
        const bool too_long = PB_PER >= formulas::kLongPayback;
        // Too long a term withdraws the schedule from the menu.
        if (too_long) entry.AMORT = "N";
        const bool schedule = asked && !too_long;

        // The figures, as the results screen and the summary page show them.
        const formulas::LoanTotals totals = formulas::loan_totals(APPL_PMTS, PB_PER, entry.PV_AMT);
        const std::vector<calc::Figure> figures =
            calc::shown_lines(formulas::figures_of(formulas::PaybackResult{
                .amount = entry.PV_AMT,
                .rate = entry.INT_RATE,
                .payment = APPL_PMTS,
                .total_paid = totals.total_paid,
                .interest_paid = totals.interest_paid,
                .term = PB_PER,
                .too_long = too_long}));
        std::vector<calc::PageText> outcome;
        if (!too_long) {
            outcome.push_back(
                {26, 3,
                 "* All calculations are estimated with consideration to Arithmetic Rounding"});
        }
        const std::string warning1 = formulas::kLongPaybackWarning;
        const std::string warning2 = formulas::kLowPaymentWarning;

        // The results screen.
        calc::result_panels(app, "Payback Figures");
        calc::show_figures(app, figures);
        if (too_long) {
            t.set_colour(app.colours.BLKYEL);
            t.say(18, shell::CENTER(warning1), warning1);
            t.say(20, shell::CENTER(warning2), warning2);
            t.set_colour(app.colours.MNORMAL);
            outcome = {calc::page_title(21, warning1), calc::page_title(23, warning2)};
        }

        // The summary page.
        const auto page = calc::result_page_frame("Payback Figures") +
                          std::vector<calc::PageText>{calc::page_title(
                              11, "Using the above data, Payback is estimated as follows")} +
                          calc::page_lines(figures) + outcome;

        // The standard terms beside this payback.
        const values::Table terms = formulas::COMPTERM(entry.PV_AMT, rate, PB_PER, APPL_PMTS);
        const std::vector<std::string> term_headings = formulas::compterm_headings(entry.INT_RATE);
        const std::string terms_title = " Loan Comparison Table ";

        // The result menu, the standard terms first.
        std::optional<calc::MenuTable> amortization;
        if (schedule)
            amortization.emplace(calc::MenuTable{.table = *st.ARR_PTR,
                                                 .view_headings = headings,
                                                 .print_headings = headings,
                                                 .view_text = "View Amort.",
                                                 .print_text = "Print Amort."});
        return calc::calculator_menu(app, entry.CH2, page, amortization,
                                     {.with_table = {.view = 17, .print = 30, .screen_print = 44, .recalc = 59, .main_menu = 69},
                                      .without_table = {.screen_print = 24, .recalc = 46, .main_menu = 58}},
                                     {.row = 23, .clear_top = 23, .clear_bottom = 24},
                                     {calc::view_option(app, schedule ? 1 : 3, "Compare Terms",
                                                        terms_title, terms, term_headings)});
    };
    calc::run_calculator(app, entry.routine, form, calculate);
}

}  // namespace analysis
