#pragma once

// What the program says of itself: its --help and --version, what
// `batch --help` and each subcommand's --help say after their options.

#include <string>
#include <string_view>

#include "cli/subcommand.h"

namespace cli {

// What `pelverin batch --help` says after its options.
inline constexpr std::string_view kBatchAbout =
    "The input is CSV whose header row names the subcommand's options without their\n"
    "dashes (amount,rate,term,first for payment), or JSON Lines with the same keys\n"
    "(an input whose first character is '{'). The subcommand's other options\n"
    "(--schedule and the like) apply to every loan; a value of the input comes\n"
    "before them. A flag's column takes true or false (1 or 0, yes or no; empty is\n"
    "false).\n"
    "\n"
    "The output: with --format csv (the default) the subcommand's CSV with the\n"
    "loan's number first under one header row; with json JSON Lines, one object a\n"
    "loan with \"loan\": N. It keeps the input's order on any number of --jobs;\n"
    "--number-from keeps the numbers of the parts of a split input, and --id COLUMN\n"
    "puts the text of that input column first in place of the number.\n"
    "\n"
    "A refused line is named on standard error as \"FILE:N: \" of --input FILE or\n"
    "\"line N: \" of standard input, and the reason (the header is line 1); every\n"
    "other line is answered. -o replaces its file only when a line is answered.\n"
    "\n"
    "Exit status: 0 done, 1 the output could not be written (a file is then left as\n"
    "it was), 2 a refused option or at least one refused line, 3 the input could\n"
    "not be read.\n";

// What --version says.
inline constexpr std::string_view kRelease = "Pelverin Rel. 2.1\n";

// What a subcommand's --help ends with.
inline constexpr std::string_view kExitStatus =
    "\n"
    "Exit status: 0 done, 1 the output could not be written (a file is then left\n"
    "as it was), 2 a missing or refused option.\n";

// The program's --help: its usage, the formats, the subcommands and the
// environment it reads.
std::string program_help();

// The formats a subcommand writes, for its --help.
std::string formats_help(const Subcommand& s);

}  // namespace cli
