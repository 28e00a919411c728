#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace cli {

inline constexpr std::string_view kBatchName = "batch";
inline constexpr std::string_view kBatchSummary =
    "many loans of one subcommand in one run, from CSV or JSON Lines";

// `pelverin batch SUBCOMMAND [OPTIONS]` (args[0] the program, args[1]
// "batch"): every loan of the input answered by the subcommand, the output in
// input order, streamed. Returns the exit status: 2 when the command line or
// any loan was refused.
int run_batch(const std::vector<std::string>& args, const Io& io);

}  // namespace cli
