#include "cli/compare.h"

#include "cli/formats.h"
#include "cli/input_rule.h"
#include "formulas/comparison.h"

namespace cli {

Result compare(const CompareInput& in) {
    const loan::ComparisonSteps rates = loan::comparison_steps(in.rate, in.rate_range);
    ResultTable grid{
        .key = "grid",
        .columns = {{"amount", "Loan Amount", Kind::money}},
        .rows = loan::comparison_grid(loan::comparison_steps(in.amount, in.amount_range), rates,
                                      in.term),
        .headings = loan::comparison_headings(rates),
        .TERM = in.term,
        .rows_as_arrays = true,
    };
    // A column per rate, named by the rate itself (a heading shows asterisks
    // for a rate of 100 or more).
    for (double rate : rates) {
        const std::string key = plain(rate, Kind::percent);
        grid.columns.push_back({key, key + " %", Kind::money});
    }
    Result r{.command = "compare",
             .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                        {"amount_range", "Amount range (+/-)", in.amount_range, Kind::money},
                        {"rate", "Interest rate", in.rate, Kind::percent},
                        {"rate_range", "Rate range (+/-)", in.rate_range, Kind::percent},
                        {"term", "Term of loan", in.term, Kind::periods}}};
    r.tables.push_back(std::move(grid));
    return r;
}

Command compare_command(CLI::App& root, const Context&) {
    Command c;
    c.app = root.add_subcommand("compare", "payments for nine amounts against nine rates");
    c.options = std::make_unique<Options>(*c.app);
    auto in = std::make_shared<CompareInput>();
    c.options->number("--amount", "A", "the base loan amount", kLoanAmount, in->amount);
    c.options->number("--amount-range", "D", "the step between amounts (default: 0)", kAmountRange,
                      in->amount_range, 0.0);
    c.options->number("--rate", "R", "the base annual interest rate in percent", kRate, in->rate);
    c.options->number("--rate-range", "E", "the step between rates (default: 0)", kRateRange,
                      in->rate_range, 0.0);
    c.options->number("--term", "N", "the term in monthly periods", kTerm, in->term);
    c.compute = [in](bool) { return compare(*in); };
    return c;
}

}  // namespace cli
