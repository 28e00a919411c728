#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/result.h"

namespace cli {

// One value of --format.
//
// Adding a format is one file and one row:
//   src/cli/NAME_format.cpp defines `std::string render_NAME(const Result&)`,
//     which turns a Result into the bytes (throwing UsageError for a result
//     it cannot hold);
//   src/cli/formats.cpp declares it and gives its row in the table.
// --format, its help and refusals, -o and the shell completions then know it.
struct Format {
    std::string_view name{};
    // One line of the subcommands' --help (at most 72 characters).
    std::string_view summary{};
    // A format of the printed table (the report, the worksheet): asking for
    // it asks the subcommand for its table, and the result's first printed
    // table is what it writes.
    bool of_table = false;
    // When not empty, the format is not written to a terminal, and this is
    // what the refusal says after "--format NAME: ".
    std::string_view not_to_terminal{};
    std::string (*render)(const Result& result) = nullptr;
};

// Every format, in the order of --help; the first is the default.
std::span<const Format* const> formats();

// Their names, in the same order: the words --format takes.
std::vector<std::string> format_names();


// The first table of `result` that the screens print (prn and wk1 write it),
// or none.
const ResultTable* first_printed(const Result& result);
// The same, for a format of the table, whose subcommand always gives one.
const ResultTable& printed_table(const Result& result);

}  // namespace cli
