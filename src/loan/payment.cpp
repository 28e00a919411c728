#include "loan/payment.h"

#include <string>
#include <vector>

#include "calc/amortization.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "calc/result_menu.h"
#include "calc/summary_page.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"
#include "screen/cp437.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace loan {

namespace {

using screen::cp437;

std::string money(double v) {
    return values::ltrim(values::transform(v, "@B ##,###,###,###.##"));
}

}  // namespace

void PAYMENT(shell::App& app) {
    screen::Routine routine(app.term, "PAYMENT");
    auto& t = app.term;
    auto& st = app.state;
    double PV_AMT = 0, INT_RATE = 0, TERM = 0;
    std::string AMORT = "N";
    int CH2 = 1;
    const auto& headings = payment_headings();
    t.set_colour(app.colours.MNORMAL);
    st.FIRST_DTE = first_of_month(app.today());

    // The form: amount, rate, term and the first payment date, which alone
    // waits for Enter when typed full.
    calc::LoanForm form{.heading = "Loan Payment Calculation"};
    form.prompts = {
        calc::amount_prompt(7, 10, cp437("Enter Loan Amount ─────────> "), PV_AMT),
        calc::rate_prompt(9, 10, cp437("Enter Interest Rate ───────> "), INT_RATE, " %", 45),
        calc::term_prompt(11, 10, cp437("Enter Term of Loan ────────> "), TERM, " Periods", 47),
        {.row = 13,
         .col = 10,
         .label = cp437("Enter First Payment Date ──> "),
         .name = "first_dte",
         .var = &st.FIRST_DTE,
         .confirm = true},
    };
    form.checks = calc::loan_checks(PV_AMT, INT_RATE, TERM);

    for (;;) {
        routine.at();
        if (!calc::edit_loan_form(app, form)) return;
        if (st.FIRST_DTE.empty()) st.FIRST_DTE = first_of_month(app.today());

        // The payment, and the schedule when it is asked for.
        const bool schedule = calc::ask_amortization(app, AMORT);
        const PaymentFigures paid = payment_figures(PV_AMT, INT_RATE / 100, TERM);
        st.PERIOD_PMT = paid.payment;
        if (schedule)
            st.ARR_PTR = calc::build_schedule(app, st.FIRST_DTE, PV_AMT, INT_RATE / 100, TERM);

        // The figures, as the results screen and the summary page show them.
        const std::string amount = money(PV_AMT);
        const std::string rate = values::ltrim(values::str(INT_RATE, 5, 2)) + " %";
        const std::string term_text = values::ltrim(values::str(TERM, 6, 2)) + " Periods";
        const std::string date = st.FIRST_DTE.to_string();
        const std::string payment_text = money(paid.payment);
        const std::string interest = money(paid.totals.interest_paid);
        const std::string total = money(paid.totals.total_paid);
        const std::vector<calc::Figure> figures{
            {{7, 10, cp437("Loan Amount ─────────> $ ") + amount},
             {7, 10, "Loan Amount ---------> $ " + amount}},
            {{8, 10, cp437("Interest Rate ───────>   ") + rate},
             {9, 10, "Interest Rate ------->   " + rate}},
            {{9, 10, cp437("Term of Loan ────────>   ") + term_text},
             {11, 10, "Term of Loan -------->   " + term_text}},
            {{10, 10, cp437("First Payment Date ──>   ") + date},
             {13, 10, "First Payment Date -->   " + date}},
            {{16, 10, cp437("Periodic Payment ───> $ ") + payment_text},
             {19, 10, "Periodic Payment ---> $ " + payment_text}},
            {{18, 10, cp437("Interest Paid ──────> $ ") + interest},
             {21, 10, "Interest Paid ------> $ " + interest}},
            {{20, 10, cp437("Total Amount Paid ──> $ ") + total},
             {23, 10, "Total Amount Paid --> $ " + total}},
        };

        // The results screen.
        calc::result_panels(app, "Payment Figures");
        calc::show_figures(app, figures);

        // The summary page.
        const auto page = calc::result_page_frame("Payment Figures") + calc::page_lines(figures);
        auto summary = [&page](output::PrintChannel& out) { calc::write_page(out, page); };

        // The result menu.
        std::vector<calc::ResultOption> options;
        if (schedule) {
            options = {
                calc::view_option(app, 2, "View Amortization", " Amortization Table ", *st.ARR_PTR,
                                  headings),
                calc::print_option(app, 22, "Print Amortization", *st.ARR_PTR, headings, CH2),
                calc::screen_print_option(app, 43, CH2, summary),
                calc::recalc_option(58),
                calc::main_menu_option(69),
            };
        } else {
            options = {
                calc::screen_print_option(app, 10, CH2, summary),
                calc::recalc_option(39),
                calc::main_menu_option(61),
            };
        }
        if (calc::result_menu(app, options, CH2) == calc::After::Leave) return;
    }
}

}  // namespace loan
