#include "cli/dropin.h"

#include <string>
#include <utility>

#include "cli/input_rule.h"
#include "cli/schedule_table.h"
#include "cli/usage_error.h"
#include "formulas/drop_in_figures.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"

namespace cli {

Result dropin(const DropinInput& in) {
    if (!loan::start_within_term(in.term, in.start))
        throw UsageError("--start: " + std::string(loan::kStartBeyondTerm));
    const double periods = in.periods.value_or(loan::proposed_drop_periods(in.term, in.start));
    loan::DropInOutcome plan = loan::drop_in_plan({.PV_AMT = in.amount,
                                                   .INT_RATE = in.rate / 100,
                                                   .TERM = in.term,
                                                   .first = in.first,
                                                   .DROP_AMT = in.extra,
                                                   .START_DROP = in.start,
                                                   .DROP_PER = periods});
    const loan::DropInFigures& fig = plan.figures;
    Result r{.command = "dropin",
             .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                        {"rate", "Interest rate", in.rate, Kind::percent},
                        {"term", "Term of loan", in.term, Kind::periods},
                        {"first", "First payment date", in.first, Kind::date},
                        {"extra", "Extra to principal", in.extra, Kind::money},
                        {"start", "Beginning period", in.start, Kind::count},
                        {"periods", "For periods", periods, Kind::periods}},
             .figures = {
                 {"payment", "Scheduled payment", plan.PERIOD_PMT, Kind::money},
                 {"total_paid_without", "Total payments without", fig.total_without, Kind::money},
                 {"interest_without", "Total interest without", fig.interest_without, Kind::money},
                 {"periods_without", "Paid back without in", fig.periods_without, Kind::periods},
                 {"total_paid_with", "Total payments with", fig.total_with, Kind::money},
                 {"interest_with", "Total interest with", fig.interest_with, Kind::money},
                 {"periods_with", "Paid back with in", fig.periods_with, Kind::periods},
                 {"periods_saved", "Paid back earlier by", fig.periods_saved, Kind::periods},
                 {"interest_saved", "Interest saved", fig.interest_saved, Kind::money},
                 {"prepayments", "Prepayments applied", fig.prepayments, Kind::periods},
                 {"prepaid", "Total prepaid", fig.prepaid, Kind::money},
             }};
    r.tables.push_back(schedule_table(std::move(plan.schedule), loan::drop_in_print_headings()));
    return r;
}

Command dropin_command(CLI::App& root, const Context& context) {
    Command c;
    c.app = root.add_subcommand("dropin", "a loan without and with extra principal payments");
    c.options = std::make_unique<Options>(*c.app);
    auto in = std::make_shared<DropinInput>();
    auto schedule = std::make_shared<bool>(false);
    auto periods = std::make_shared<double>(0);
    in->first = first_of_month(context.today);
    c.options->number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    c.options->number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    c.options->number("--term", "N", "the term in monthly periods", kTerm, in->term);
    c.options->date("--first", "the first payment date", "the first day of this month", in->first);
    c.options->number("--extra", "X", "the extra principal paid each period", kExtra, in->extra);
    c.options->number("--start", "S", "the period the extra payments start in (default: 1)",
                      kStartPeriod, in->start, 1.0);
    c.options->number("--periods", "M",
                      "how many periods they go on for\n(default: the rest of the term)",
                      kDropPeriods, *periods, 0.0);
    c.options->flag("--schedule", "add the amortization schedule with the extra payments",
                    *schedule);
    CLI::App* app = c.app;
    c.compute = [in, schedule, periods, app](bool with_table) {
        DropinInput given = *in;
        if (app->count("--periods") > 0) given.periods = *periods;
        Result r = dropin(given);
        if (!*schedule && !with_table) r.tables.clear();
        return r;
    };
    return c;
}

}  // namespace cli
