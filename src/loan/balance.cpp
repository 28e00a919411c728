#include "loan/balance.h"

#include <optional>
#include <string>
#include <vector>

#include "calc/amortization.h"
#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "formulas/balance_result.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"
#include "screen/term.h"
#include "values/number_format.h"

namespace loan {

using formulas::BAL_LEFT;
using formulas::balance_headings;
using formulas::first_of_month;
using formulas::kPaymentsMadeRule;
using formulas::PMTAMT;

void BALANCEK(shell::App& app) {
    calc::LoanEntry entry(app, "BALANCEK");
    auto& st = app.state;
    double APPL_PMTS = 0, BAL = 0;
    const auto& headings = balance_headings();
    st.FIRST_DTE = first_of_month(app.today());

    // The form: amount, rate, term and the payments made so far, each field left
    // by filling it. Any number of payments is taken, none and more than the term
    // included.
    calc::LoanForm form{
        .heading = "Balance After K Periods",
        .prompts = calc::field_prompts({calc::amount_field(entry), calc::rate_field(entry),
                                        calc::term_field(entry),
                                        {.ask = "Enter Number of Payments Applied",
                                         .name = "appl_pmts",
                                         .var = &APPL_PMTS,
                                         .rule = &kPaymentsMadeRule,
                                         .held_high = false,
                                         .refuse_low = false}},
                                       {.width = 36})};

    calc::run_calculator(app, entry.routine, form, [&] {
        // The payment, the balance after the payments made, and the schedule,
        // which always starts on the first day of this month.
        const bool schedule = calc::ask_amortization(app, entry.AMORT);
        st.PERIOD_PMT = PMTAMT(entry.PV_AMT, entry.INT_RATE / 100, entry.TERM);
        BAL = BAL_LEFT(entry.PV_AMT, entry.INT_RATE / 100, entry.TERM, APPL_PMTS);
        st.FIRST_DTE = first_of_month(app.today());
        const double pmt = *st.PERIOD_PMT;
        if (schedule)
            st.ARR_PTR = calc::build_schedule(app, st.FIRST_DTE, entry.PV_AMT, entry.INT_RATE / 100,
                                              entry.TERM);

        // The figures, as the results screen and the summary page show them.
        const formulas::Figures figures = formulas::figures_of(
            formulas::BalanceResult{.amount = entry.PV_AMT,
                                    .rate = entry.INT_RATE,
                                    .term = entry.TERM,
                                    .paid = APPL_PMTS,
                                    .payment = pmt,
                                    .balance = BAL});

        // The results screen and its summary page, and the result menu.
        const auto page =
            calc::show_results(app, "Payment Figures", calc::shown_lines(figures));
        std::optional<calc::MenuTable> amortization;
        if (schedule) amortization.emplace(calc::MenuTable{*st.ARR_PTR, headings, headings});
        return calc::calculator_menu(app, entry.CH2, page, amortization,
                                     {.with_table = {.view = 3, .print = 22, .screen_print = 43, .recalc = 58, .main_menu = 68}, .without_table = {.screen_print = 10, .recalc = 39, .main_menu = 61}});
    });
}

}  // namespace loan
