#include "loan/payment.h"

#include <string>
#include <vector>

#include "loan/loan_form.h"
#include "loan/math/amortize.h"
#include "loan/math/formulas.h"
#include "loan/result_menu.h"
#include "loan/schedule.h"
#include "loan/summary_page.h"
#include "output/sequences.h"
#include "output/viewer.h"
#include "screen/cp437.h"
#include "values/number_format.h"
#include "screen/term.h"
#include "shell/toolkit.h"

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
    const std::vector<std::string> headings{"Pmt. #",        "  Date",           "    Balance",
                                            "    Principle", "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};
    t.set_colour(app.colours.MNORMAL);
    st.FIRST_DTE = first_of_month(app);

    LoanForm form;
    form.heading = "Loan Payment Calculation";
    form.box_title = "Enter Loan Calculation Data Below";
    form.prompts = {
        {7, 10, cp437("Enter Loan Amount ─────────> "), "pv_amt", &PV_AMT, "999999999",
         [&] { return PV_AMT <= 99999999; }, "", -1, false},
        {9, 10, cp437("Enter Interest Rate ───────> "), "int_rate", &INT_RATE, "99.99",
         [&] { return INT_RATE < 99.6; }, " %", 45, false},
        {11, 10, cp437("Enter Term of Loan ────────> "), "term", &TERM, "999.99",
         [&] { return TERM < 901; }, " Periods", 47, false},
        {13,
         10,
         cp437("Enter First Payment Date ──> "),
         "first_dte",
         &st.FIRST_DTE,
         "",
         {},
         "",
         -1,
         true},
    };
    form.checks = {
        {[&] { return PV_AMT <= 0; }, "Invalid Loan Amount, must be greater than zero", 0},
        {[&] { return INT_RATE <= 0; }, "Invalid Interest amount, must be greater than zero", 1},
        {[&] { return TERM <= 0; }, "Invalid Loan Term, must be greater than zero", 2},
    };

    for (;;) {
        routine.at();
        if (!edit_loan_form(app, form)) return;
        if (st.FIRST_DTE.empty()) st.FIRST_DTE = first_of_month(app);
        const bool schedule = ask_amortization(app, AMORT);
        st.PERIOD_PMT = PMTAMT(PV_AMT, INT_RATE / 100, TERM);
        if (schedule) st.ARR_PTR = build_schedule(app, st.FIRST_DTE, PV_AMT, INT_RATE / 100, TERM);
        const double pmt = *st.PERIOD_PMT;

        // The figures as the results screen and the summary page both show them.
        const std::string amount = money(PV_AMT);
        const std::string rate = values::ltrim(values::str(INT_RATE, 5, 2)) + " %";
        const std::string term = values::ltrim(values::str(TERM, 6, 2)) + " Periods";
        const std::string date = st.FIRST_DTE.to_string();
        const std::string payment = money(pmt);
        const std::string interest = money(TERM * pmt - PV_AMT);
        const std::string total = money(TERM * pmt);

        // The results screen.
        t.set_colour(app.colours.MNORMAL);
        t.clear(4, 0, 24, 79);
        t.double_box(4, 5, 12, 75);
        t.say_colour(5, shell::CENTER("Loan Data"), "Loan Data", "N/W+");
        t.say(7, 10, cp437("Loan Amount ─────────> $ ") + amount);
        t.say(8, 10, cp437("Interest Rate ───────>   ") + rate);
        t.say(9, 10, cp437("Term of Loan ────────>   ") + term);
        t.say(10, 10, cp437("First Payment Date ──>   ") + date);
        t.double_box(13, 5, 21, 75);
        t.say_colour(14, shell::CENTER("Payment Figures"), "Payment Figures", "N/W+");
        t.say(16, 10, cp437("Periodic Payment ───> $ ") + payment);
        t.say(18, 10, cp437("Interest Paid ──────> $ ") + interest);
        t.say(20, 10, cp437("Total Amount Paid ──> $ ") + total);

        auto summary = [&](output::PrintChannel& out) {
            write_page(out, {
                                {3, 0, rule_line()},
                                {4, shell::CENTER("Loan Data"), "Loan Data"},
                                {5, 0, rule_line()},
                                {7, 10, "Loan Amount ---------> $ " + amount},
                                {9, 10, "Interest Rate ------->   " + rate},
                                {11, 10, "Term of Loan -------->   " + term},
                                {13, 10, "First Payment Date -->   " + date},
                                {15, 0, rule_line()},
                                {16, shell::CENTER("Payment Figures"), "Payment Figures"},
                                {17, 0, rule_line()},
                                {19, 10, "Periodic Payment ---> $ " + payment},
                                {21, 10, "Interest Paid ------> $ " + interest},
                                {23, 10, "Total Amount Paid --> $ " + total},
                            });
        };
        std::vector<ResultOption> options;
        auto screen_print = [&] {
            output::summary_out(app, CH2, summary);
            return After::Again;
        };
        auto recalc = [] { return After::Recalc; };
        auto leave = [] { return After::Leave; };
        if (schedule) {
            options = {
                {2, "View Amortization",
                 [&] {
                     output::view_table(app, " Amortization Table ", *st.ARR_PTR, headings);
                     return After::Again;
                 }},
                {22, "Print Amortization",
                 [&] {
                     output::table_out(app, *st.ARR_PTR, headings, CH2);
                     return After::Again;
                 }},
                {43, "Screen Print", screen_print},
                {58, "Re-Calc", recalc},
                {69, "Main Menu", leave},
            };
        } else {
            options = {{10, "Screen Print", screen_print},
                       {39, "Re-Calc", recalc},
                       {61, "Main Menu", leave}};
        }
        if (result_menu(app, options, CH2) == After::Leave) return;
    }
}

}  // namespace loan
