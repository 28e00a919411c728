#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/no_table.h"
#include "cli/options.h"
#include "cli/result.h"
#include "cli/terms_notes.h"
#include "values/date.h"

namespace cli {

// What a subcommand knows of the world: today's date, for the defaults that
// the screens take from it.
struct Context {
    values::Date today;
};

// What a subcommand computes once its options are in (throwing UsageError for
// inputs the screen refuses). A table that only comes on request (a schedule)
// comes when `with_table` is true too: prn and wk1 are formats of the table,
// so asking for them asks for it.
using Compute = std::function<Result(bool with_table)>;

// One subcommand of the program.
//
// Adding a subcommand is one file and one row:
//   src/cli/NAME.cpp defines `Compute declare_NAME(Options&, const Context&)`,
//     which declares its options on the Options it is given (targets in
//     state that the returned Compute holds) and returns the Compute that
//     turns them into a Result (figures_only and schedule_on_request make
//     the usual ones);
//   src/cli/subcommands.cpp declares it and gives its row in the table.
// The parser, --help, the refusals, every format, -o and the shell
// completions then know it; nothing else includes the parser.
struct Subcommand {
    std::string_view name;
    // One line: in the program's --help (at most 66 characters) and above
    // the subcommand's own.
    std::string_view description;
    // Which table prn and wk1 write, for the subcommand's --help (kNoTable:
    // it has none).
    std::string_view tables;
    Compute (*declare)(Options& options, const Context& context);
    // --chart draws its schedule (a subcommand without a table has none).
    bool charts = true;
};

inline constexpr std::string_view kNoTable = "";
inline constexpr bool kNoChart = false;

struct Format;
// The formats a subcommand writes, in the order of formats(): a subcommand
// without a table writes none of a table's.
std::vector<const Format*> formats_of(const Subcommand& subcommand);
// Whether --chart draws anything for it.
bool charts(const Subcommand& subcommand);
// The options every subcommand has besides its own, as `subcommand` takes
// them: its formats, and --chart where it charts.
void declare_common(Options& options, CommonOptions& target, const Subcommand& subcommand);

// What the subcommand's --help says of its tables.
std::string tables_help(const Subcommand& subcommand);

// The Compute of a subcommand of figures alone: it refuses the formats of a
// table.
template <class Input>
Compute figures_only(std::shared_ptr<const Input> in, std::string_view command,
                     Result (*compute)(const Input&)) {
    return [in, command, compute](bool with_table) {
        refuse_table_formats(with_table, command);
        Result r = compute(*in);
        name_terms(*in, r);
        return r;
    };
}

// The Compute of a subcommand whose schedule comes with --schedule or with a
// format of the table.
template <class Input>
Compute schedule_on_request(std::shared_ptr<const Input> in, Result (*compute)(const Input&)) {
    return [in, compute](bool with_table) {
        const auto answer = [compute](const Input& given) {
            Result r = compute(given);
            name_terms(given, r);
            return r;
        };
        // The inputs as they are (a batch answers them once a loan), or a
        // copy that asks for the table.
        if (in->schedule || !with_table) return answer(*in);
        Input given = *in;
        given.schedule = true;
        return answer(given);
    };
}

// Every subcommand, in the order of the program's --help.
std::span<const Subcommand* const> subcommands();

// Their names, in the same order.
std::vector<std::string> subcommand_names();

// The subcommand called `name`, or none.
const Subcommand* subcommand_named(std::string_view name);

}  // namespace cli
