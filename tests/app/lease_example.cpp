/*
 * Adds a lease calculator to both the screens and the command line. LEASE() and cli::lease() each
 * gather an amount, a residual, a yearly rate in percent and a term, then share lease_payment()
 * for the sum and figures_of() for the lines shown. Both divide the rate by 100 for the sum but
 * keep percent for display. screens_with_lease() ties LEASE() and lease_help() into the menu, and
 * declare_lease() binds the options that feed cli::lease().
 */
#include "lease_example.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens.h"
#include "calc/calculator.h"
#include "calc/loan_entry.h"
#include "calc/loan_form.h"
#include "calc/panel.h"
#include "cli/loan_field.h"
#include "cli/schedule_input.h"
#include "formulas/formulas.h"
#include "screen/menu.h"
#include "shell/help_paragraphs.h"
#include "values/number_format.h"

// ---- src/formulas/lease_result.cpp
namespace formulas {

// Only the part of the value not covered by the residual is paid off, so the residual is first
// discounted to its worth today. For 20,000 with 5,000 left, at 0.12 over 12 periods, i is 0.01,
// left is about 4,437.25 and the payment is worked out on about 15,562.75. At a rate of 0 the
// divisor is 1 and the residual comes off whole.
double lease_payment(double amount, double residual, double rate, double term) {
    const double i = rate / 12;
    const double left = residual / std::pow(1 + i, term);
    // PMTAMT takes the yearly rate, not i; passing i would divide by 12 twice.
    return PMTAMT(amount - left, rate, term);
}

// Expects r.rate in percent: 8.25 reads "8.25 %", while the fraction 0.0825 would read "0.08 %".
// The first four figures have no key or label; just the payment and the total are named.
Figures figures_of(const LeaseResult& r) {
    const auto money = [](double v) { return values::ltrim(values::transform(v, "@B 999,999,999.99")); };
    const std::string rate = values::ltrim(values::str(r.rate, 5, 2)) + " %";
    const std::string term = values::ltrim(values::str(r.term, 6, 2)) + " Periods";
    return {
        ruled_figure({}, {}, Kind::money, r.amount,
                     ruled(7, 7, 10, "Value Leased ────────> $ ", money(r.amount))),
        ruled_figure({}, {}, Kind::money, r.residual,
                     ruled(8, 9, 10, "Residual Value ──────> $ ", money(r.residual))),
        ruled_figure({}, {}, Kind::percent, r.rate, ruled(9, 11, 10, "Interest Rate ───────>   ", rate)),
        ruled_figure({}, {}, Kind::periods, r.term, ruled(10, 13, 10, "Term of Lease ───────>   ", term)),
        ruled_figure("payment", "Lease payment", Kind::money, r.payment,
                     ruled(16, 19, 10, "Lease Payment ──────> $ ", money(r.payment))),
        ruled_figure("total_paid", "Total of the payments", Kind::money, r.total_paid,
                     ruled(18, 21, 10, "Total Paid ─────────> $ ", money(r.total_paid))),
    };
}

}  // namespace formulas

// ---- src/loan/lease.cpp
namespace loan {

void LEASE(shell::App& app) {
    calc::LoanEntry entry(app, "LEASE");
    // The form holds a pointer to this and the lambda below reads it by reference, so it must live
    // until run_calculator() returns.
    double RESIDUAL = 0;

    // The form: the value leased, its residual value, the rate and the term.
    calc::LoanForm form{
        .heading = "Lease Payment Calculation",
        .prompts = calc::field_prompts({{.ask = "Enter Value Leased",
                                         .name = "pv_amt",
                                         .var = &entry.PV_AMT,
                                         .rule = &formulas::kAmountRule},
                                        {.ask = "Enter Residual Value",
                                         .name = "residual",
                                         .var = &RESIDUAL,
                                         .rule = &formulas::kResidualRule,
                                         .refuse_low = false},
                                        calc::rate_field(entry), calc::term_field(entry, 2)},
                                       {.width = 29})};

    // The lambda reads the fields when it is called, not when it is made, so a recalculation uses
    // what the form holds by then. What the menu returns goes back to run_calculator().
    calc::run_calculator(app, entry.routine, form, [&] {
        const double payment =
            formulas::lease_payment(entry.PV_AMT, RESIDUAL, entry.INT_RATE / 100, entry.TERM);
        const formulas::Figures figures = formulas::figures_of(
            formulas::LeaseResult{.amount = entry.PV_AMT,
                                  .residual = RESIDUAL,
                                  .rate = entry.INT_RATE,
                                  .term = entry.TERM,
                                  .payment = payment,
                                  .total_paid = payment * entry.TERM});
        const auto page = calc::show_results(app, "Lease Figures", calc::shown_lines(figures));
        // A lease has no schedule, hence nullopt and columns for the menu without a table only.
        return calc::calculator_menu(
            app, entry.CH2, page, std::nullopt,
            {.without_table = {.screen_print = 10, .recalc = 39, .main_menu = 61}});
    });
}

}  // namespace loan

// ---- src/shell/help_topics.cpp
namespace shell {

namespace {

using namespace help;

// clang-format off
constexpr const char* const kLeaseAbout[] = {
    "                     Lease Payment Calculation Help",
    "  ",
    "This screen works out the payment due each period on a lease from",
    "the value leased, the residual value left at its end, the annual",
    "interest rate and the term in periods (months).",
    "  ",
    "Special Keys Used on the Lease Screen",
    "-------------------------------------",
};
// The limit in this text repeats kResidualRule.high, so change the two together.
constexpr const char* const kResidualEntry[] = {
    "   Residual Value - From $0 to a maximum of $99,999,999",
    "        What the goods are worth when the lease ends.",
    "  ",
};
// clang-format on

}  // namespace

std::span<const std::string_view> lease_help() {
    // Static because the returned span only points at these lines; a plain local would be gone on
    // return. They are joined once, on the first call.
    static const std::vector<std::string_view> lines =
        join({kLeaseAbout, kEntryKeys, kAmountEntry, kResidualEntry, kRateEntry, kTermEntry,
              kNextScreen, kBackToEntry, blanks(4)});
    return lines;
}

}  // namespace shell

// ---- src/app/screens.cpp
namespace app {

namespace {

using shell::App;
using shell::HelpChoice;
using Ctx = screen::HotKeyContext;

// Keeps the function, not its lines, so building the table does not build the help.
HelpChoice text(std::span<const std::string_view> (*lines)()) {
    return {HelpChoice::Kind::Text, lines};
}

// Its row, as it stands in make_screens() before the quit item.
shell::ScreenTable lease_rows() {
    return {
        {.routine = "LEASE",
         .item = {{"   Lease Payments    ", "Calculate the Payments of a Lease"}},
         .run = [](App& app, const Ctx&) { loan::LEASE(app); },
         .help = text(shell::lease_help)},
    };
}

}  // namespace

shell::ScreenTable screens_with_lease() {
    shell::ScreenTable table = screens();
    // The quit item is known by having a menu item but nothing to run. Without such a row the
    // search gives end(), and the lease goes last.
    auto quit = std::find_if(table.begin(), table.end(),
                             [](const shell::ScreenRow& row) { return row.item && !row.run; });
    // Named so that begin() and end() below come from one table; two calls of lease_rows() would
    // give iterators of different ones.
    const shell::ScreenTable lease = lease_rows();
    table.insert(quit, lease.begin(), lease.end());
    return table;
}

}  // namespace app

// ---- src/cli/lease.cpp
namespace cli {

namespace {

// The rate is in percent, as on the form.
struct LeaseInput {
    double amount = 0, residual = 0, rate = 0, term = 0;
};

Result lease(const LeaseInput& in) {
    const double payment =
        formulas::lease_payment(in.amount, in.residual, in.rate / 100, in.term);
    // The lease's own values are reported as inputs. The LeaseResult leaves them at 0, so only its
    // payment and total mean anything here.
    return {
        .command = "lease",
        .inputs = {input(kAmountField, in.amount),
                   {"residual", "Residual value", in.residual, Kind::money},
                   input(kRateField, in.rate), input(kTermField, in.term)},
        .figures = items_of(formulas::figures_of(
            formulas::LeaseResult{.payment = payment, .total_paid = payment * in.term})),
    };
}

}  // namespace

Compute declare_lease(Options& o, const Context&) {
    // Shared rather than local, because the options are bound to its fields before they have
    // values and lease() reads them later.
    auto in = std::make_shared<LeaseInput>();
    o.numbers({{kAmountField, in->amount}, {kRateField, in->rate}, {kTermField, in->term}});
    // The same rule as the form's field, so both accept 0 to 99999999.
    o.number("--residual", "V", "the residual value at the end", formulas::kResidualRule,
             in->residual);
    return figures_only<LeaseInput>(in, "lease", lease);
}

}  // namespace cli
