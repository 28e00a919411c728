#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "cli/options.h"
#include "cli/result.h"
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
//   src/cli/NAME.cpp defines `extern const Subcommand NAME_subcommand` whose
//     `declare` declares its options on the Options it is given (targets in
//     state that the returned Compute holds) and returns the Compute that
//     turns them into a Result;
//   src/cli/subcommands.cpp names it in its declaration and its table row.
// The parser, --help, the refusals, every format, -o and the shell
// completions then know it; nothing else includes the parser.
struct Subcommand {
    std::string_view name;
    // One line: in the program's --help (at most 66 characters) and above
    // the subcommand's own.
    std::string_view description;
    // Which table prn and wk1 write, for the subcommand's --help.
    std::string_view tables;
    Compute (*declare)(Options& options, const Context& context);
};

// Every subcommand, in the order of the program's --help.
std::span<const Subcommand* const> subcommands();

// The subcommand called `name`, or none.
const Subcommand* subcommand_named(std::string_view name);

}  // namespace cli
