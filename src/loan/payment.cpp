/*
 * Runs the loan payment calculator: a form collects amount, rate, term and first payment date, and
 * a callback turns them into a payment, totals and, on request, an amortization schedule. The
 * entered values live in a local entry object, while the first date, payment and schedule go into
 * the shared application state. The callback asks about the schedule before it computes, then
 * shows the figures and hands the result page and any schedule to the menu, whose result it
 * returns.
 */
#include "loan/payment.h"

#include <optional>
#include <string>
#include <vector>

#include "calc/amortization.h"
#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/payment_result.h"
#include "formulas/schedule_headings.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace loan {

using formulas::payment_figures;

using formulas::PaymentFigures;

using formulas::first_of_month;
using formulas::payment_headings;

void PAYMENT(shell::App& app) {
    calc::LoanEntry entry(app, "PAYMENT");
    auto& st = app.state;
    const auto& headings = payment_headings();
    // Set before the form is built, so the date prompt starts from the first of this month instead
    // of a date left in the shared state.
    st.FIRST_DTE = first_of_month(app.today());

    // The form: amount, rate, term and the first payment date, which alone
    // waits for Enter when typed full.
    calc::LoanForm form{.heading = "Loan Payment Calculation",
                        .prompts = calc::loan_prompts(entry, {.width = 29, .term_gap = 2})};
    form.prompts.push_back(calc::first_date_prompt(
        13, 10, calc::ruled_label("Enter First Payment Date", 29), st.FIRST_DTE, true));

    calc::run_calculator(app, entry.routine, form, [&] {
        // A date cleared in the form falls back to the first of this month; this must come before
        // the schedule and the figures, which both read it.
        if (st.FIRST_DTE.empty()) st.FIRST_DTE = first_of_month(app.today());

        // The payment, and the schedule when it is asked for.
        const bool schedule = calc::ask_amortization(app, entry.AMORT);
        // The rate is entered as a percentage and divided here: 6 becomes 0.06. The figures below
        // take it undivided.
        const PaymentFigures paid = payment_figures(entry.PV_AMT, entry.INT_RATE / 100, entry.TERM);
        st.PERIOD_PMT = paid.payment;
        if (schedule)
            st.ARR_PTR = calc::build_schedule(app, st.FIRST_DTE, entry.PV_AMT, entry.INT_RATE / 100,
                                              entry.TERM);

        // The figures, as the results screen and the summary page show them.
        const formulas::Figures figures =
            formulas::figures_of(formulas::PaymentResult{.amount = entry.PV_AMT,
                                                         .rate = entry.INT_RATE,
                                                         .term = entry.TERM,
                                                         .first = st.FIRST_DTE,
                                                         .payment = paid.payment,
                                                         .interest_paid = paid.totals.interest_paid,
                                                         .total_paid = paid.totals.total_paid});

        // The results screen and its summary page, and the result menu.
        const auto page =
            calc::show_results(app, "Payment Figures", calc::shown_lines(figures));
        // Stays empty when no schedule was asked for. The pointer is dereferenced only under the
        // same flag that had it assigned above, so a schedule left from an earlier calculation is
        // not offered.
        std::optional<calc::MenuTable> amortization;
        if (schedule) amortization.emplace(calc::MenuTable{*st.ARR_PTR, headings, headings});
        return calc::calculator_menu(app, entry.CH2, page, amortization,
                                     {.with_table = {.view = 2, .print = 22, .screen_print = 43, .recalc = 58, .main_menu = 69}, .without_table = {.screen_print = 10, .recalc = 39, .main_menu = 61}});
    });
}

}  // namespace loan
