// Pelverin: reads the command line (one parser, in src/cli) and picks the
// console: a subcommand answers on standard output without a terminal;
// otherwise the program runs on the terminal. Returns the exit code.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/host_console.h"
#include "app/run.h"
#include "cli/cli.h"
#include "cli/fd_input.h"
#include "pc/host_machine.h"
#include "platform/clock.h"
#include "platform/lpt1.h"
#include "platform/noted_paths.h"
#include "screen/term.h"
#include "spooler/cups_spooler.h"
#include "spooler/print_service.h"
#include "terminal/terminal_console.h"

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail as a full disk does, with
    // the old file kept and the error said, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal that ends an answer half written leaves no temporary behind
    // (the screens take these signals in their own way).
    platform::remove_noted_paths_on_signals();
    const std::vector<std::string> args(argv, argv + argc);
    platform::Clock clock;
    // Standard input as batch reads it: a read error is told from the end.
    cli::FdInput stdin_bytes(STDIN_FILENO);
    std::istream stdin_stream(&stdin_bytes);
    const cli::Outcome line = cli::command_line(args, {.out = std::cout,
                                                       .err = std::cerr,
                                                       .out_is_terminal =
                                                           ::isatty(STDOUT_FILENO) == 1,
                                                       .today = clock.today(),
                                                       .in = &stdin_stream,
                                                       .out_fd = STDOUT_FILENO});
    if (line.status) return *line.status;
    platform::leave_signals_taken();
    app::Options options{.mouse = !line.no_mouse &&
                                  app::mouse_from_environment(std::getenv("PELVERIN_MOUSE"))};

    std::string error;
    auto console = terminal::TerminalConsole::open(error);
    if (!console) {
        std::cerr << "pelverin: " << error << "\n";
        return 2;
    }
    auto printer = platform::make_lpt1_from_environment();
    screen::Term term(*console);
    std::error_code ec;
    const std::filesystem::path workdir = std::filesystem::current_path(ec);
    pc::HostMachine pc(clock, app::host_console(term), workdir);
    // PRINT on the multiplex interrupt, over the CUPS scheduler.
    spooler::CupsSpooler spooler([&pc] { return pc.folder(); });
    spooler::PrintService print(spooler);
    pc.install(spooler::kPrintMultiplexId, &print);
    shell::App app =
        app::make_app(term, {.clock = clock, .printer = *printer, .pc = pc, .workdir = workdir});

    shell::Outcome outcome;
    try {
        outcome = app::run(app, options);
    } catch (const terminal::TerminalClosed& closed) {
        console.reset();
        return closed.status();
    }
    console.reset();
    terminal::restore_terminal();
    if (!outcome.report.empty()) std::cerr << outcome.report;
    return outcome.code;
}
