#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "values/date.h"

namespace cli {

// Where the command line writes, and what it knows of the world.
struct Io {
    std::ostream& out;
    std::ostream& err;
    bool out_is_terminal = false;  // a worksheet is never written to a terminal
    values::Date today{};          // for the defaults the screens take from today
    std::istream* in = nullptr;    // standard input, which `batch` reads
    // The descriptor under `out` when it is the program's standard output:
    // `batch` writes its rows to it straight, past the stream's buffer.
    int out_fd = -1;
};

// Exit statuses: done, a file or standard output that could not be written,
// a command line refused, and (batch) an input that could not be read.
inline constexpr int kDone = 0;
inline constexpr int kNotWritten = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNotRead = 3;

// What the program's command line comes to.
struct Outcome {
    // Set when the command line is answered: a subcommand ran, help or the
    // release was printed, or the line was refused. The program exits with it.
    std::optional<int> status{};
    // Otherwise the program runs its screens; this is --no-mouse.
    bool no_mouse = false;
};

// Reads the program's whole command line (args[0] is the program's name):
// `pelverin [--no-mouse]` asks for the screens, `--help` and `--version`
// are answered, and `pelverin SUBCOMMAND [OPTIONS]` is run without a
// terminal: it computes, writes the result to io.out or to the -o file.
Outcome command_line(const std::vector<std::string>& args, const Io& io);

// A subcommand's line, as command_line runs it; a line that asks for the
// screens is refused. Returns the exit status.
int run(const std::vector<std::string>& args, const Io& io);

// True when `word` names a subcommand.
bool is_subcommand(std::string_view word);

// The subcommands, one indented line each, for the program's --help.
std::string subcommand_list();

}  // namespace cli
