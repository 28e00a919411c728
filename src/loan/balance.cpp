#include "loan/balance.h"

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
#include "screen/cp437.h"
#include "screen/term.h"
#include "values/number_format.h"

namespace loan {

using formulas::BAL_LEFT;
using formulas::balance_headings;
using formulas::DOLLAR_FMT;
using formulas::first_of_month;
using formulas::kPaymentsMadeRule;
using formulas::PMTAMT;

namespace {

using screen::cp437;

// Left-justified in the picture, the trailing blanks kept.
std::string money(double v) {
    return values::transform(v, "@B 999,999,999.99");
}

}  // namespace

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
        const std::string rate = values::ltrim(values::str(entry.INT_RATE, 5, 2)) + " %";
        const std::string term = values::ltrim(values::str(entry.TERM, 6, 2)) + " Periods";
        const std::string made = values::ltrim(values::str(APPL_PMTS, 4, 0));
        const std::string payment = money(pmt);
        const std::string balance =
            DOLLAR_FMT(BAL) + " After " + values::ltrim(values::str(APPL_PMTS, 8, 2)) + " Payments";
        const std::vector<calc::Figure> figures{
            {{7, 10, cp437("Loan Amount ──────────────> $ ") + money(entry.PV_AMT)},
             {7, 10, "Loan Amount -------------> $ " + DOLLAR_FMT(entry.PV_AMT)}},
            {{8, 10, cp437("Interest Rate ────────────>  ") + rate},
             {9, 10, "Interest Rate ----------->   " + rate}},
            {{9, 10, cp437("Term of Loan ─────────────>  ") + term},
             {11, 10, "Term of Loan ------------>   " + term}},
            {{10, 10, cp437("Number of Payments made ──>  ") + made},
             {13, 10, "Number of Payments Made ->   " + made}},
            {{16, 7, "Periodic Payment is  $ " + payment},
             {19, 10, "Periodic Payment is ---------> $ " + payment}},
            {{18, 7, "Principle Balance Remaining $ " + balance},
             {21, 10, "Principle Balance Remaining -> $ " + balance}},
        };

        // The results screen and its summary page, and the result menu.
        const auto page = calc::show_results(app, "Payment Figures", figures);
        std::optional<calc::MenuTable> amortization;
        if (schedule) amortization.emplace(calc::MenuTable{*st.ARR_PTR, headings, headings});
        return calc::calculator_menu(app, entry.CH2, page, amortization,
                                     {.with_table = {.view = 3, .print = 22, .screen_print = 43, .recalc = 58, .main_menu = 68}, .without_table = {.screen_print = 10, .recalc = 39, .main_menu = 61}});
    });
}

}  // namespace loan
