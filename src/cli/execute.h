#pragma once

#include <string>

#include "cli/cli.h"
#include "cli/format.h"
#include "cli/subcommand.h"

namespace cli {

// Where a subcommand's result goes: the format and, when `to_file`, the -o
// file (never empty then).
struct Destination {
    const Format* format = nullptr;
    bool to_file = false;
    std::string file;
    bool chart = false;  // --chart: the schedule's charts under the figures
};

// Computes a subcommand whose options are in, renders its result and writes
// it whole to the destination. Says what went wrong on io.err; returns the
// exit status.
int execute(std::string_view name, const Compute& compute, const Destination& to, const Io& io);

// Executes subcommand `s` whose options are in, to the destination and in
// the format its common options name; --chart is refused where it draws
// nothing.
int execute_with(const Subcommand& s, const Compute& compute, const CommonOptions& common,
                 const Io& io);

// Says `message` about `command` ("" for the program itself) on io.err with
// the hint to its --help; returns kUsage.
int refuse(const Io& io, std::string_view command, std::string_view message);

}  // namespace cli
