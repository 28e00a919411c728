#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>

#include "cli/options.h"
#include "cli/result.h"
#include "values/date.h"

namespace cli {

// One subcommand on the parser: its value options, and what it computes once
// they are checked (throwing UsageError for inputs the screen refuses). A
// table that only comes on request (a schedule) comes when `with_table` is
// true too: prn and wk1 are formats of the table, so asking for them asks
// for it.
struct Command {
    CLI::App* app = nullptr;
    std::unique_ptr<Options> options;
    std::function<Result(bool with_table)> compute;
};

// What a subcommand knows of the world: today's date, for the defaults that
// the screens take from it.
struct Context {
    values::Date today;
};

}  // namespace cli
