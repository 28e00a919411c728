#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/subcommand.h"

namespace cli {

// A subcommand's line answered without building the parser, when each word
// after the subcommand's name is plainly one of its options: "--name VALUE",
// "--name=VALUE", "-o VALUE" or a flag, the values neither empty nor starting
// with '-', none given twice that takes one value, every value taken and
// every required option given. Its values go to their targets as the parser
// would put them (in the order of the declarations, a repeated option's in
// the order given) and the subcommand answers: its exit status.
//
// Any other line is the parser's to read and to refuse in its own words:
// nothing is said of it here (nullopt).
std::optional<int> answer_quick_line(const Subcommand& subcommand,
                                     const std::vector<std::string>& args, const Context& context,
                                     const Io& io);

}  // namespace cli
