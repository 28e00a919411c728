#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "values/date.h"

namespace cli {

// Where a subcommand writes, and what it knows of the world.
struct Io {
    std::ostream& out;
    std::ostream& err;
    bool out_is_terminal = false;  // a worksheet is never written to a terminal
    values::Date today{};          // for the defaults the screens take from today
};

// Exit statuses: done, a file or standard output that could not be written,
// and a command line refused.
inline constexpr int kDone = 0;
inline constexpr int kNotWritten = 1;
inline constexpr int kUsage = 2;

// True when `word` names a subcommand.
bool is_subcommand(std::string_view word);

// The subcommands, one indented line each, for the program's --help.
std::string subcommand_list();

// Runs `pelverin SUBCOMMAND [OPTIONS]` (args[0] is the program's name) without
// a terminal: computes, writes the result to io.out or to the -o file, and
// returns the exit status.
int run(const std::vector<std::string>& args, const Io& io);

}  // namespace cli
