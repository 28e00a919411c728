// Pelverin: reads the command line and picks the console: a subcommand answers
// on standard output without a terminal; otherwise the program runs on the
// terminal. Returns the exit code.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_console.h"
#include "app/run.h"
#include "cli/cli.h"
#include "pc/host_machine.h"
#include "platform/clock.h"
#include "platform/lpt1.h"
#include "screen/term.h"
#include "spooler/cups_spooler.h"
#include "spooler/print_service.h"
#include "terminal/terminal_console.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: pelverin [--no-mouse]\n"
    "       pelverin --help | --version\n"
    "       pelverin SUBCOMMAND [OPTIONS]\n"
    "\n"
    "Pelverin is an interactive loan calculator for an 80 x 25 terminal: loan\n"
    "payments, amortization schedules, printed and filed reports and worksheet files.\n"
    "\n"
    "Options:\n"
    "  --no-mouse      leave the mouse to the terminal for its own selection and paste\n"
    "                  (otherwise a click chooses a menu item or a field, the wheel\n"
    "                  scrolls the table viewer and help, and a right click is Esc)\n"
    "  -h, --help      print this text and exit\n"
    "  --version       print the release and exit\n"
    "\n"
    "Subcommands: with one it opens no terminal and answers on standard output (or\n"
    "in the file of -o FILE) as text, csv, json, prn or wk1, for scripts:\n";

constexpr std::string_view kMore =
    "'pelverin SUBCOMMAND --help' lists a subcommand's options.\n"
    "\n"
    "Environment:\n"
    "  PELVERIN_LPT1   where printer output goes: a device or file path, or \"|command\"\n"
    "                  (default: \"|lp -o raw\" when lp is installed, else /dev/lp0)\n"
    "  PELVERIN_DATA   folder with the installed PRCODES.DBF\n"
    "  PELVERIN_MOUSE  \"off\" leaves the mouse to the terminal, as --no-mouse does\n"
    "  ESCDELAY        milliseconds to wait after ESC for the rest of a key sequence\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && cli::is_subcommand(argv[1])) {
        const std::vector<std::string> args(argv, argv + argc);
        platform::Clock clock;
        return cli::run(args, {.out = std::cout,
                               .err = std::cerr,
                               .out_is_terminal = ::isatty(STDOUT_FILENO) == 1,
                               .today = clock.today()});
    }
    program::Options options{.mouse =
                                 program::mouse_from_environment(std::getenv("PELVERIN_MOUSE"))};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--no-mouse") {
            options.mouse = false;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << cli::subcommand_list() << kMore;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "Pelverin Rel. 2.1\n";
            return 0;
        }
        std::cerr << "pelverin: unknown " << (arg.starts_with('-') ? "option" : "subcommand")
                  << " '" << arg << "'\n"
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
    // PRINT on the multiplex interrupt, over the CUPS scheduler.
    platform::pc::CupsSpooler spooler([&pc] { return pc.folder(); });
    platform::pc::PrintService print(spooler);
    pc.install(platform::pc::kPrintMultiplexId, &print);
    shell::App app = program::make_app(
        term, {.clock = clock, .printer = *printer, .pc = pc, .workdir = workdir});

    shell::Outcome outcome;
    try {
        outcome = program::run(app, options);
    } catch (const screen::TerminalClosed& closed) {
        console.reset();
        return 128 + closed.signal();
    }
    console.reset();
    screen::restore_terminal();
    if (!outcome.report.empty()) std::cerr << outcome.report;
    return outcome.code;
}
