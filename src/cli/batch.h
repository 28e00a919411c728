#pragma once

#include <string>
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
// A batch as its command line gives it: the subcommand that answers each
// loan, batch's own options, and the subcommand's options given for every
// loan (named without their dashes, their texts taken by the option's check).
struct BatchRun {
    const Subcommand* subcommand = nullptr;
    BatchOptions options;
    std::vector<BatchField> shared;
    std::vector<std::string> fields;  // the subcommand's options as the input names them
};

// Every loan of the input answered by the subcommand, the output in input
// order, streamed. Returns the exit status: 2 when any loan was refused.
int run_batch(const BatchRun& run, const Io& io);

}  // namespace cli
