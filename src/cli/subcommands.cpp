/*
 * Keeps the subcommands as one constant table of rows and answers what the rest of the program
 * asks about a row. The tables text of a row decides more than its help: when it equals kNoTable,
 * the formats of a table, the chart and the help on tables all fall away together. declare_common
 * builds on formats_of and charts, so the shared options follow from the same row.
 */
#include "cli/subcommand.h"

#include <algorithm>

#include "cli/format.h"
#include "cli/named_rows.h"

namespace cli {

// Each is defined in the file of its name.
Compute declare_payment(Options& options, const Context& context);
// These match the type of Subcommand::declare, so their addresses go straight into the rows. A
// definition must stand in namespace cli itself: inside an unnamed namespace it would not link to
// these.
Compute declare_balance(Options& options, const Context& context);
Compute declare_compare(Options& options, const Context& context);
Compute declare_payback(Options& options, const Context& context);
Compute declare_dropin(Options& options, const Context& context);
Compute declare_interest(Options& options, const Context& context);
Compute declare_rate(Options& options, const Context& context);
Compute declare_amount(Options& options, const Context& context);
Compute declare_apr(Options& options, const Context& context);

namespace {

// tables_help prints these texts as they stand, so each ends its own last line.
constexpr std::string_view kSchedule = "prn and wk1 always carry the amortization schedule.\n";
constexpr std::string_view kGrid =
    "prn and wk1 carry the grid; csv carries it a row a cell (amount, rate, payment).\n";
constexpr std::string_view kPaybackTables =
    "prn and wk1 always carry the amortization schedule; the term comparison\n"
    "(--terms) is given as text, csv or json, as the screen only shows it.\n";
constexpr std::string_view kDropinTables =
    "prn and wk1 always carry the amortization schedule with the extra payments.\n";

// clang-format off
const Subcommand kRows[] = {
    {"payment", "the periodic payment, its totals and the amortization schedule", kSchedule, declare_payment},
    {"balance", "the balance remaining after a number of payments", kSchedule, declare_balance},
    {"compare", "payments for nine amounts against nine rates, all for one term", kGrid, declare_compare, kNoChart},
    {"payback", "the term a chosen payment pays a loan back in, beside 1 to 30 years", kPaybackTables, declare_payback},
    {"dropin", "a loan without and with extra principal payments", kDropinTables, declare_dropin},
    {"interest", "the interest due on an amount over a span of days", kNoTable, declare_interest},
    {"rate", "the annual interest rate at which a payment repays a loan", kNoTable, declare_rate},
    {"amount", "the loan that a periodic payment affords", kNoTable, declare_amount},
    {"apr", "the annual percentage rate of a loan with fees", kNoTable, declare_apr},
};
// clang-format on

constexpr auto kSubcommands = pointers_to(kRows);

}  // namespace

std::span<const Subcommand* const> subcommands() {
    return kSubcommands;
}

std::vector<std::string> subcommand_names() {
    std::vector<std::string> names;
    for (const Subcommand* s : subcommands()) names.emplace_back(s->name);
    return names;
}

const Subcommand* subcommand_named(std::string_view name) {
    return row_named(kRows, name);
}

// A format stays when the row has a table or the format needs none. For rate, whose tables is
// kNoTable, xlsx drops out because its of_table is true.
std::vector<const Format*> formats_of(const Subcommand& s) {
    std::vector<const Format*> out;
    for (const Format* f : formats())
        if (s.tables != kNoTable || !f->of_table) out.push_back(f);
    return out;
}

// Both tests count: compare has a grid but sets kNoChart, while interest keeps the default charts
// = true and is ruled out by having no table.
bool charts(const Subcommand& s) {
    return s.charts && s.tables != kNoTable;
}

void declare_common(Options& o, CommonOptions& target, const Subcommand& s) {
    std::vector<std::string> taken;
    for (const Format* f : formats_of(s)) taken.emplace_back(f->name);
    std::vector<std::string> elsewhere;
    // For a subcommand with a table this finds nothing, since formats_of then gives every format.
    for (const Format* f : formats())
        if (std::find(taken.begin(), taken.end(), f->name) == taken.end())
            elsewhere.emplace_back(f->name);
    target.format = 0;
    o.choice("--format", "F", "the form of the output", taken, target.format);
    // last() is the newest option, so the entry is completed here, before --output is declared.
    OptionEntry& format = o.last();
    format.elsewhere = std::move(elsewhere);
    format.not_here = std::string(s.name) +
                      " has no table for a report or worksheet; give --format " + one_of(taken);
    o.file("-o,--output", "FILE",
           "write the output to FILE, whole or not at all; a device\n"
           "or FIFO is written as it is, - is standard output\n"
           "(default: standard output)",
           target.output);
    // Without a chart the option is still known, to be refused with a reason.
    o.flag("--chart",
           "with --format text: charts of the balance and of the\n"
           "interest share of each payment under the figures",
           target.chart);
    // This must follow the --chart flag directly, or another option would be hidden.
    o.last().hidden = !charts(s);
}

std::string tables_help(const Subcommand& s) {
    if (s.tables != kNoTable) return std::string(s.tables);
    // The three names are written out here, not taken from formats().
    return std::string(s.name) + " has no table: give text, csv or json.\n";
}

}  // namespace cli
