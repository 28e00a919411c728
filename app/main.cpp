// Pelverin: picks the console, runs the program and returns its exit code.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "loan/payment.h"
#include "output/printer_list.h"
#include "platform/lpt1.h"
#include "screen/term.h"
#include "screen/terminal/terminal_console.h"
#include "shell/fault_box.h"
#include "shell/main_menu.h"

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

shell::Routines routines() {
    shell::Routines r;
    r.PAYMENT = loan::PAYMENT;
    r.CHGPRNTR = [](shell::App& app, const screen::HotKeyContext&) { output::CHGPRNTR(app); };
    return r;
}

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
    screen::Term term(*console);
    std::error_code ec;
    shell::App app{term,
                   {},
                   shell::ColourSet::for_display(console->is_color()),
                   std::filesystem::current_path(ec),
                   [] { return values::Date::today(); },
                   *printer};

    shell::Outcome outcome;
    try {
        outcome = shell::run_guarded(app, [&] { return shell::MAIN(app, routines()); });
    } catch (const screen::TerminalClosed& closed) {
        console.reset();
        return 128 + closed.signal();
    }
    console.reset();
    screen::restore_terminal();
    if (!outcome.report.empty()) std::cerr << outcome.report;
    return outcome.code;
}
