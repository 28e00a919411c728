#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>

#include "cli/balance.h"
#include "cli/command.h"
#include "cli/compare.h"
#include "cli/dropin.h"
#include "cli/formats.h"
#include "cli/interest.h"
#include "cli/payback.h"
#include "cli/payment.h"
#include "platform/atomic_file.h"

namespace cli {

namespace {

struct Subcommand {
    std::string_view name;
    std::string_view summary;
    Command (*make)(CLI::App& root, const Context& context);
    std::string_view tables;  // which table prn and wk1 write
};

constexpr Subcommand kSubcommands[] = {
    {"payment", "the periodic payment, its totals and the amortization schedule", payment_command,
     "prn and wk1 always carry the amortization schedule.\n"},
    {"balance", "the balance remaining after a number of payments", balance_command,
     "prn and wk1 always carry the amortization schedule.\n"},
    {"compare", "payments for nine amounts against nine rates, all for one term", compare_command,
     "prn and wk1 carry the grid; so does csv.\n"},
    {"payback", "the term a chosen payment pays a loan back in, beside 1 to 30 years",
     payback_command,
     "prn and wk1 always carry the amortization schedule; the term comparison\n"
     "(--terms) is given as text, csv or json, as the screen only shows it.\n"},
    {"dropin", "a loan without and with extra principal payments", dropin_command,
     "prn and wk1 always carry the amortization schedule with the extra payments.\n"},
    {"interest", "the interest due on an amount over a span of days", interest_command,
     "interest has no table: give text, csv or json.\n"},
};

constexpr std::string_view kFooter =
    "Formats:\n"
    "  text  labelled figures and an aligned table, for reading (the default)\n"
    "  csv   RFC 4180 with a header row: the table, or one row of inputs and figures\n"
    "  json  one object with the inputs, the figures and the table rows\n"
    "  prn   the text report of the table, as the screens write it to a file\n"
    "  wk1   the worksheet file of the table (needs -o FILE or a pipe)\n";

constexpr std::string_view kExitStatus =
    "\n"
    "Exit status: 0 done, 1 the output could not be written (a file is then left\n"
    "as it was), 2 a missing or refused option.\n";

// The options every subcommand has.
struct Common {
    std::string format = "text";
    std::string output;
};

int refuse(const Io& io, std::string_view command, std::string_view message) {
    io.err << "pelverin " << command << ": " << message << "\n"
           << "Try 'pelverin " << command << " --help' for more information.\n";
    return kUsage;
}

}  // namespace

bool is_subcommand(std::string_view word) {
    return std::any_of(std::begin(kSubcommands), std::end(kSubcommands),
                       [&](const Subcommand& s) { return s.name == word; });
}

std::string subcommand_list() {
    std::string out;
    for (const Subcommand& s : kSubcommands) {
        std::string name(s.name);
        out += "  " + name + std::string(10 - name.size(), ' ') + std::string(s.summary) + "\n";
    }
    return out;
}

int run(const std::vector<std::string>& args, const Io& io) {
    CLI::App root{"Pelverin loan calculator", "pelverin"};
    root.require_subcommand(1, 1);
    root.get_formatter()->column_width(24);
    const Context context{io.today};
    Common common;
    std::vector<Command> commands;
    for (const Subcommand& s : kSubcommands) {
        Command& c = commands.emplace_back(s.make(root, context));
        c.app->add_option("--format", common.format, "text, csv, json, prn or wk1 (default: text)")
            ->type_name("F")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        c.app
            ->add_option(
                "-o,--output", common.output,
                "write the output to FILE, whole or not at all\n(default: standard output)")
            ->type_name("FILE")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        c.app->footer(std::string(kFooter) + std::string(s.tables) + std::string(kExitStatus));
    }

    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    const std::string command = args.size() > 1 ? args[1] : "";
    try {
        root.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        io.out << root.help();
        return kDone;
    } catch (const CLI::CallForAllHelp&) {
        io.out << root.help("", CLI::AppFormatMode::All);
        return kDone;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--amount: 1 required A missing" says it in the parser's words (a
        // repeated option is no mismatch: the last one counts).
        const std::string what = e.what();
        return refuse(io, command, what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        return refuse(io, command, e.what());
    }

    const auto chosen = std::find_if(commands.begin(), commands.end(),
                                     [](const Command& c) { return c.app->parsed(); });
    if (chosen == commands.end()) return refuse(io, command, "no subcommand given");
    const std::string name = chosen->app->get_name();

    std::string bytes;
    Format format{};
    try {
        chosen->options->check();
        const auto named = format_named(common.format);
        if (!named)
            throw UsageError("--format: '" + common.format +
                             "' is not accepted; it takes text, csv, json, prn or wk1");
        format = *named;
        if (chosen->app->count("--output") > 0 && common.output.empty())
            throw UsageError("-o: an empty file name is not accepted");
        if (format == Format::wk1 && common.output.empty() && io.out_is_terminal)
            throw UsageError(
                "--format wk1: a worksheet is binary and is not written to a terminal; "
                "give -o FILE or send standard output to a pipe or a file");
        bytes = render(chosen->compute(format == Format::prn || format == Format::wk1), format);
    } catch (const UsageError& e) {
        return refuse(io, name, e.what());
    }

    if (!common.output.empty()) {
        std::string error;
        if (!platform::write_file_whole(common.output, bytes, error)) {
            io.err << "pelverin " << name << ": " << error << "\n";
            return kNotWritten;
        }
        return kDone;
    }
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io.out.flush();
    if (!io.out) {
        io.err << "pelverin " << name << ": cannot write to standard output\n";
        return kNotWritten;
    }
    return kDone;
}

}  // namespace cli
