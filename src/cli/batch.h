#pragma once

#include <string_view>
#include <vector>

#include "cli/batch_fields.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "cli/subcommand.h"

namespace cli {

inline constexpr std::string_view kBatchName = "batch";
inline constexpr std::string_view kBatchSummary =
    "many loans of one subcommand in one run, from CSV or JSON Lines";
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
    "--number-from keeps the numbers of the parts of a split input.\n"
    "\n"
    "A refused line is named on standard error as \"line N: \" and the reason (the\n"
    "header is line 1); every other line is answered.\n"
    "\n"
    "Exit status: 0 done, 1 the output could not be written (a file is then left as\n"
    "it was), 2 a refused option or at least one refused line.\n";

// A batch as its command line gives it: the subcommand that answers each
// loan, batch's own options, and the subcommand's options given for every
// loan (named without their dashes, their texts taken by the option's check).
struct BatchRun {
    const Subcommand* subcommand = nullptr;
    BatchOptions options;
    std::vector<BatchField> shared;
};

// Every loan of the input answered by the subcommand, the output in input
// order, streamed. Returns the exit status: 2 when any loan was refused.
int run_batch(const BatchRun& run, const Io& io);

}  // namespace cli
