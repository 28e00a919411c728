#include "analysis/loan_comparison.h"

#include <string>
#include <vector>

#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "formulas/comparison.h"
#include "formulas/formulas.h"
#include "screen/cp437.h"
#include "screen/term.h"
#include "values/number_format.h"

namespace analysis {

namespace {

using screen::cp437;

// A rate or a rate range as the panel and the page show it.
std::string percent(double v) {
    return values::ltrim(values::str(v, 5, 2)) + " %";
}

}  // namespace

void L_COMP(shell::App& app) {
    calc::LoanEntry entry(app, "L_COMP");
    auto& t = app.term;
    double pv_rng = 0, int_rng = 0;

    // The form: the amount and its range, the rate and its range, the term, in
    // that order; the ranges may be zero.
    calc::LoanForm form{.heading = "Loan Comparison Table"};
    const auto loan_fields = calc::loan_prompts(entry, {.col = 7, .width = 24, .term_gap = 2});
    form.prompts = {
        loan_fields[0],
        calc::number_prompt(7, 41, " Amount Range ", "pv_rng", pv_rng, formulas::kAmountRangeRule),
        loan_fields[1],
        calc::number_prompt(9, 41, " Interest Rate Range ", "int_rng", int_rng,
                            formulas::kRateRangeRule),
        loan_fields[2],
    };
    for (std::size_t k : {2u, 3u}) {
        form.prompts[k].suffix = " % ";
        form.prompts[k].suffix_col = calc::after_field(form.prompts[k], 2);
    }

    const auto calculate = [&] {
        // The grid and its headings.
        const formulas::ComparisonSteps rates = formulas::comparison_steps(entry.INT_RATE, int_rng);
        const values::Table grid = formulas::comparison_grid(
            formulas::comparison_steps(entry.PV_AMT, pv_rng), rates, entry.TERM);
        const std::vector<std::string> headings = formulas::comparison_headings(rates);

        // The entered data, as the result panel and the summary page show it.
        const std::string amounts =
            formulas::DOLLAR_FMT(entry.PV_AMT) + " Range (+/-)  $ " + formulas::DOLLAR_FMT(pv_rng);
        const std::string rate_range = percent(entry.INT_RATE) + " Range (+/-) " + percent(int_rng);
        const std::string term = values::ltrim(values::str(entry.TERM, 6, 2)) + " Periods";
        const std::vector<calc::Figure> figures{
            {{7, 7, cp437("Loan Amount ────> $ ") + amounts},
             {9, 10, "Loan Amount ----> $ " + amounts}},
            {{9, 7, cp437("Interest Rate ──>  ") + rate_range},
             {11, 10, "Interest Rate -->  " + rate_range}},
            {{11, 7, cp437("Term of Loan ───>  ") + term}, {13, 10, "Term of Loan --->  " + term}},
        };

        // The result panel.
        t.set_colour(app.colours.MNORMAL);
        t.clear(4, 0, 24, 79);
        calc::titled_box(app, 4, 5, 13, 75, "Loan Data");
        calc::show_figures(app, figures);

        // The summary page: the entered data only, not the grid.
        const auto page =
            std::vector<calc::PageText>{calc::page_rule(5), calc::page_title(6, "Loan Data"),
                                        calc::page_rule(7), calc::page_rule(15)} +
            calc::page_lines(figures);

        // The result menu, on rows 23 and 24.
        return calc::calculator_menu(app, entry.CH2, page,
                                     calc::MenuTable{.table = grid,
                                                     .view_headings = headings,
                                                     .print_headings = headings,
                                                     .view_text = "View Table",
                                                     .print_text = "Print Table",
                                                     .title = " Loan Comparison Table ",
                                                     .TERM = entry.TERM},
                                     {.with_table = {.view = 3, .print = 19, .screen_print = 38, .recalc = 56, .main_menu = 68}},
                                     {.row = 23, .clear_top = 23, .clear_bottom = 24});
    };
    calc::run_calculator(app, entry.routine, form, calculate);
}

}  // namespace analysis
