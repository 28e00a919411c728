// Pelverin: reads the command line, picks the console, runs the program and
// returns its exit code.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/host_console.h"
#include "app/run.h"
#include "platform/clock.h"
#include "platform/lpt1.h"
#include "platform/pc/host_machine.h"
#include "screen/term.h"
#include "screen/terminal/terminal_console.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: pelverin [--help] [--version]\n"
    "\n"
    "Pelverin is an interactive loan calculator for an 80 x 25 terminal: loan\n"
    "payments, amortization schedules, printed and filed reports and worksheet files.\n"
    "\n"
    "Environment:\n"
    "  PELVERIN_LPT1  where printer output goes: a device or file path, or \"|command\"\n"
    "                 (default: \"|lp -o raw\" when lp is installed, else /dev/lp0)\n"
    "  PELVERIN_DATA  folder with the installed PRCODES.DBF\n"
    "  ESCDELAY       milliseconds to wait after ESC for the rest of a key sequence\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "Pelverin Rel. 2.1\n";
            return 0;
        }
        std::cerr << "pelverin: unknown option '" << arg << "'\n"
                  << "Try 'pelverin --help' for more information.\n";
        return 2;
    }

    std::string error;
    auto console = screen::TerminalConsole::open(error);
    if (!console) {
        std::cerr << "pelverin: " << error << "\n";
        return 2;
    }
    auto printer = platform::make_lpt1_from_environment();
    platform::Clock clock;
    screen::Term term(*console);
    std::error_code ec;
    const std::filesystem::path workdir = std::filesystem::current_path(ec);
    platform::pc::HostMachine pc(clock, program::host_console(term), workdir);
    shell::App app = program::make_app(
        term, {.clock = clock, .printer = *printer, .pc = pc, .workdir = workdir});

    shell::Outcome outcome;
    try {
        outcome = program::run(app);
    } catch (const screen::TerminalClosed& closed) {
        console.reset();
        return 128 + closed.signal();
    }
    console.reset();
    screen::restore_terminal();
    if (!outcome.report.empty()) std::cerr << outcome.report;
    return outcome.code;
}
