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
#include "formulas/schedule_headings.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace loan {

using formulas::payment_figures;

using formulas::PaymentFigures;

using formulas::first_of_month;
using formulas::payment_headings;

namespace {

std::string money(double v) {
    return values::ltrim(values::transform(v, "@B ##,###,###,###.##"));
}

}  // namespace

void PAYMENT(shell::App& app) {
    calc::LoanEntry entry(app, "PAYMENT");
    auto& st = app.state;
    const auto& headings = payment_headings();
    st.FIRST_DTE = first_of_month(app.today());

    // The form: amount, rate, term and the first payment date, which alone
    // waits for Enter when typed full.
    calc::LoanForm form{.heading = "Loan Payment Calculation",
                        .prompts = calc::loan_prompts(entry, {.width = 29, .term_gap = 2})};
    form.prompts.push_back(calc::first_date_prompt(
        13, 10, calc::ruled_label("Enter First Payment Date", 29), st.FIRST_DTE, true));

    calc::run_calculator(app, entry.routine, form, [&] {
        if (st.FIRST_DTE.empty()) st.FIRST_DTE = first_of_month(app.today());

        // The payment, and the schedule when it is asked for.
        const bool schedule = calc::ask_amortization(app, entry.AMORT);
        const PaymentFigures paid = payment_figures(entry.PV_AMT, entry.INT_RATE / 100, entry.TERM);
        st.PERIOD_PMT = paid.payment;
        if (schedule)
            st.ARR_PTR = calc::build_schedule(app, st.FIRST_DTE, entry.PV_AMT, entry.INT_RATE / 100,
                                              entry.TERM);

        // The figures, as the results screen and the summary page show them.
        const std::string amount = money(entry.PV_AMT);
        const std::string rate = values::ltrim(values::str(entry.INT_RATE, 5, 2)) + " %";
        const std::string term_text = values::ltrim(values::str(entry.TERM, 6, 2)) + " Periods";
        const std::string date = st.FIRST_DTE.to_string();
        const std::string payment_text = money(paid.payment);
        const std::string interest = money(paid.totals.interest_paid);
        const std::string total = money(paid.totals.total_paid);
        const std::vector<calc::Figure> figures{
            calc::ruled_figure(7, 7, 10, "Loan Amount ─────────> $ ", amount),
            calc::ruled_figure(8, 9, 10, "Interest Rate ───────>   ", rate),
            calc::ruled_figure(9, 11, 10, "Term of Loan ────────>   ", term_text),
            calc::ruled_figure(10, 13, 10, "First Payment Date ──>   ", date),
            calc::ruled_figure(16, 19, 10, "Periodic Payment ───> $ ", payment_text),
            calc::ruled_figure(18, 21, 10, "Interest Paid ──────> $ ", interest),
            calc::ruled_figure(20, 23, 10, "Total Amount Paid ──> $ ", total),
        };

        // The results screen and its summary page, and the result menu.
        const auto page = calc::show_results(app, "Payment Figures", figures);
        std::optional<calc::MenuTable> amortization;
        if (schedule) amortization.emplace(calc::MenuTable{*st.ARR_PTR, headings, headings});
        return calc::calculator_menu(app, entry.CH2, page, amortization,
                                     {.with_table = {.view = 2, .print = 22, .screen_print = 43, .recalc = 58, .main_menu = 69}, .without_table = {.screen_print = 10, .recalc = 39, .main_menu = 61}});
    });
}

}  // namespace loan
