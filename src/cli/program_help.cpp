/*
 * Joins fixed help texts with lists built at run time. The program's help is two literals around
 * the format names and the subcommand list; a subcommand's format list comes from the formats that
 * formats_of() gives for it. Both functions return the text and print nothing.
 */
#include "cli/program_help.h"

#include <algorithm>
#include <vector>

#include "cli/cli.h"
#include "cli/format.h"
#include "cli/options.h"

namespace cli {

namespace {

// Stops in mid-sentence with a trailing space, since program_help() puts the format names straight
// after it and then closes the line with ", for scripts:".
constexpr std::string_view kProgramUsage =
    "Usage: pelverin [--no-mouse]\n"
    "       pelverin --help | --version\n"
    "       pelverin SUBCOMMAND [OPTIONS]\n"
    "\n"
    "Pelverin is an interactive loan calculator for an 80 x 25 terminal: loan\n"
    "payments, amortization schedules, printed and filed reports and worksheet files.\n"
    "\n"
    "Options:\n"
    "  --no-mouse      leave the mouse to the terminal for selecting and pasting\n"
    "                  (otherwise a click chooses a menu item or a field, the wheel\n"
    "                  scrolls the table viewer and help, and a right click is Esc)\n"
    "  -h, --help      print this text and exit\n"
    "  --version       print the release and exit\n"
    "\n"
    "Subcommands: with one it opens no terminal and answers on standard output (or\n"
    "in the file of -o FILE) as ";

constexpr std::string_view kProgramMore =
    "'pelverin SUBCOMMAND --help' lists a subcommand's options.\n"
    "\n"
    "Environment:\n"
    "  PELVERIN_LPT1   where printer output goes: a device, a file or \"|command\"\n"
    "                  (default: \"|lp -o raw\" when lp is installed, else /dev/lp0)\n"
    "  PELVERIN_DATA   folder with the installed PRCODES.DBF\n"
    "  PELVERIN_MOUSE  \"off\" leaves the mouse to the terminal, as --no-mouse does\n"
    "  ESCDELAY        milliseconds to wait after ESC for the rest of a key sequence\n";

}  // namespace

std::string program_help() {
    return std::string(kProgramUsage) + one_of(format_names()) + ", for scripts:\n" +
           subcommand_list() + std::string(kProgramMore);
}

std::string formats_help(const Subcommand& s) {
    const std::vector<const Format*> taken = formats_of(s);
    // The widest name sets the column where the summaries start: with names of 3 and 5 characters,
    // width is 5 and the padding is 4 and 2 spaces. As no name is longer than width, the unsigned
    // subtraction below can't wrap.
    std::size_t width = 0;
    for (const Format* f : taken) width = std::max(width, f->name.size());
    std::string out = "Formats:\n";
    for (const Format* f : taken)
        out += "  " + std::string(f->name) + std::string(width + 2 - f->name.size(), ' ') +
               std::string(f->summary) + "\n";
    return out;
}

}  // namespace cli
