// The real program in a pseudo-terminal: what a terminal shows, the keys a
// terminal sends, the files it writes and how it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "formulas/amortize.h"
#include "formulas/comparison.h"
#include "formulas/formulas.h"
#include "writers/report.h"
#include "platform/mem_file.h"
#include "support/main_menu_layout.h"
#include "support/program_steps.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"
#include "values/date.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PtyOptions;
using testing_support::PtySession;

const std::string kDown = "\x1b[B", kUp = "\x1b[A", kRight = "\x1b[C", kEsc = "\x1b";

// A fresh working folder for one run of the program.
struct Folder : testing_support::TempDir {
    Folder() : TempDir("pelverin-e2e") {}
};

std::unique_ptr<PtySession> start(const Folder& dir, std::vector<std::string> env = {},
                                  const std::vector<std::string>& args = {}) {
    PtyOptions opts;
    opts.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR", "ESCDELAY=25",
                "PELVERIN_LPT1=" + (dir.path() / "lpt1.out").string()};
    opts.env.insert(opts.env.end(), env.begin(), env.end());
    // The program writes its files in its current folder.
    fs::path here = fs::current_path();
    fs::current_path(dir.path());
    auto s = std::make_unique<PtySession>(PELVERIN_BINARY, args, opts);
    fs::current_path(here);
    return s;
}

using testing_support::main_menu;

int bar_row(const PtySession& s) {
    for (int r : main_menu().rows())
        if (s.cell(r, main_menu().col).bg == 1) return r;  // the bar is white on red
    return -1;
}

using testing_support::read_file;
using testing_support::write_file;

// The names in a folder, in order.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}


TEST(Program, MainMenuInATerminalBarMovesEscQuitsAndRestoresTheTerminal) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    s->pump();
    EXPECT_EQ(s->text(1, 36, 8), "Pelverin");
    EXPECT_EQ(s->text(1, 72, 8), "Rel. 2.1");
    const auto& m = main_menu();
    EXPECT_EQ(s->text(m.frame.top, m.frame.left, 3), "╔══");
    EXPECT_EQ(s->text(3, 0, 3), "░░░");
    EXPECT_EQ(s->text(24, 14, 51), "Calculate Principle and Interest Payment for a Loan");
    // GR+/B: yellow on blue; the bar W+/R: bright white on red; the shadow dark grey.
    EXPECT_EQ(s->cell(m.row(2), m.col).fg, 11);
    EXPECT_EQ(s->cell(m.row(2), m.col).bg, 4);
    EXPECT_EQ(s->cell(m.row(1), m.col).fg, 15);
    EXPECT_EQ(bar_row(*s), m.row(1));
    EXPECT_EQ(s->cell(m.frame.bottom + 1, 30).fg, 8);
    EXPECT_EQ(s->cell(m.frame.bottom + 1, 30).bg, 0);
    EXPECT_TRUE(s->alt_screen());

    s->send(kDown);
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == m.row(2); })) << s->screen_text();
    s->pump();  // the rest of the frame
    EXPECT_EQ(s->text(24, 10, 58), "Calculate the Remaining Balance on a Loan after K Payments");
    s->send(kUp);
    s->send(kUp);
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == m.quit_row(); }));

    s->send(kEsc);
    auto status = s->wait_exit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    EXPECT_FALSE(s->alt_screen());
    EXPECT_TRUE(s->cursor_visible());
}

// A terminal without an alternate screen keeps what the program last showed:
// quitting leaves it cleared with the cursor at the top left, as the main
// menu's ending asks, and not the menu with the cursor at the bottom.
TEST(Program, QuittingOnATerminalWithoutAnAlternateScreenLeavesItClear) {
    for (const char* term : {"TERM=linux", "TERM=vt100"}) {
        SCOPED_TRACE(term);
        Folder dir;
        auto s = start(dir, {term});
        ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
        s->pump();
        s->send(kEsc);
        auto status = s->wait_exit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 0);
        EXPECT_EQ(s->screen_text().find_first_not_of(" \n"), std::string::npos) << s->screen_text();
        EXPECT_EQ(s->cursor_row(), 0);
        EXPECT_EQ(s->cursor_col(), 0);
    }
}

TEST(Program, PaymentReportToAFileIsByteExact) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Enter Loan Calculation Data Below")) << s->screen_text();
    s->send("100000\r");
    s->send("8\r");
    s->send("360\r");
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Calculate Amortization Table")) << s->screen_text();
    s->send("y");
    ASSERT_TRUE(s->wait_for_text("Print Amortization")) << s->screen_text();
    EXPECT_NE(s->screen_text().find("Periodic Payment ───> $ 733.76"), std::string::npos);
    EXPECT_NE(s->screen_text().find("Interest Paid ──────> $ 164,155.25"), std::string::npos);
    s->send(kRight);
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Output Options")) << s->screen_text();
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Enter Filename")) << s->screen_text();
    s->send("loan\r");
    ASSERT_TRUE(s->pump_until([&] {
        return fs::exists(dir.path() / "LOAN.PRN") && !s->screen_text().empty() &&
               s->screen_text().find("Enter Filename") == std::string::npos;
    })) << s->screen_text();
    s->pump();

    // The same schedule, built and laid out independently of the screens.
    values::Date today = values::Date::today();
    values::Date first = *values::Date::from_ymd(today.year(), today.month(), 1);
    formulas::ScheduleFields f{formulas::PMTAMT(100000, 0.08, 360), false, 1, 0, 0, 0};
    auto table = formulas::AMORTIZE(f, first, 100000, 0.08, 360);
    std::vector<std::string> headings(7, "");
    EXPECT_EQ(read_file(dir.path() / "LOAN.PRN"),
              writers::report_bytes(table, headings, "F", " ", " ", 0));

    s->send(kEsc);
    ASSERT_TRUE(s->wait_for_text("Quit Program"));
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

using testing_support::output_options;
using testing_support::payment_results;

// "Print Amortization", " To File ", the name, and "Y" to the overwrite question.
void report_to_existing_file(PtySession& s, const std::string& name) {
    output_options(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Enter Filename")) << s.screen_text();
    s.send(name + "\r");
    ASSERT_TRUE(s.wait_for_text("Overwrite it ?")) << s.screen_text();
    s.send("Y");
}

// Under a file-size limit the report's write fails as on a full disk: the
// error box says why, the program goes on, the old report stays whole and no
// temporary is left (SIGXFSZ at its default action would end the program).
TEST(Program, AFileSizeLimitOnTheScreensIsAnErrorBox) {
    Folder dir;
    testing_support::write_file(dir / "LOAN.PRN", "the old report");
    PtyOptions opts;
    opts.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR", "ESCDELAY=25",
                "PELVERIN_LPT1=" + (dir.path() / "lpt1.out").string()};
    opts.file_size_limit = 8192;
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    PtySession s(PELVERIN_BINARY, {}, opts);
    fs::current_path(here);
    payment_results(s);
    report_to_existing_file(s, "loan");
    ASSERT_TRUE(s.wait_for_text("File too large")) << s.screen_text();
    EXPECT_NE(s.screen_text().find("Error in creating file LOAN.PRN"), std::string::npos)
        << s.screen_text();
    s.send(" ");
    ASSERT_TRUE(s.pump_until([&] {
        return s.screen_text().find("File too large") == std::string::npos &&
               s.screen_text().find("Print Amortization") != std::string::npos;
    })) << s.screen_text();
    EXPECT_EQ(read_file(dir / "LOAN.PRN"), "the old report");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"LOAN.PRN"});
    s.send(kEsc);
    ASSERT_TRUE(s.wait_for_text("Quit Program"));
    s.send(kEsc);
    const auto status = s.wait_exit();
    EXPECT_TRUE(status.exited) << "ended by signal " << status.signal;
    EXPECT_EQ(status.code, 0);
}

// A report named after a FIFO that no one reads never freezes the screens:
// a notice waits for the reader with Esc to give up, and a reader that comes
// gets the report.
TEST(Program, AFifoWithoutAReaderIsWaitedForWithEscToCancel) {
    Folder dir;
    ASSERT_EQ(::mkfifo((dir / "LOAN.PRN").c_str(), 0600), 0);
    auto s = start(dir);
    payment_results(*s);
    report_to_existing_file(*s, "loan");
    ASSERT_TRUE(s->wait_for_text("Waiting for LOAN.PRN to be read . . . Press ESC to cancel"))
        << s->screen_text();
    s->send(kEsc);
    ASSERT_TRUE(s->pump_until([&] {
        return s->screen_text().find("Waiting for") == std::string::npos &&
               s->screen_text().find("Print Amortization") != std::string::npos;
    })) << s->screen_text();
    EXPECT_EQ(s->screen_text().find("Error"), std::string::npos) << s->screen_text();

    // Again, and this time a reader comes.
    report_to_existing_file(*s, "loan");
    ASSERT_TRUE(s->wait_for_text("Waiting for LOAN.PRN")) << s->screen_text();
    const int reader = ::open((dir / "LOAN.PRN").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string got;
    ASSERT_TRUE(s->pump_until([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        return s->screen_text().find("Waiting for") == std::string::npos &&
               s->screen_text().find("Print Amortization") != std::string::npos &&
               got.size() > 30000;
    })) << s->screen_text() << got.size();
    ::close(reader);
    EXPECT_NE(got.find("Pmt. #"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "LOAN.PRN")));
    s->send(kEsc);
    ASSERT_TRUE(s->wait_for_text("Quit Program"));
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

TEST(Program, InterestDueOverThePaymentFormAndTheFormAsBefore) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Enter Loan Calculation Data Below")) << s->screen_text();
    s->send("25");
    ASSERT_TRUE(s->pump_until([&] { return s->text(7, 40, 9) == "25       "; }))
        << s->screen_text();
    s->pump();
    const std::string before = s->screen_text();
    const int row = s->cursor_row(), col = s->cursor_col();
    const auto field = s->cell(7, 40);

    s->send("\x1bOQ");  // F2
    ASSERT_TRUE(s->wait_for_text("Interest Calculator")) << s->screen_text();
    s->send("01012024");
    s->send("12312024");
    s->send("0\r1000\r10\r\r");
    s->send("S");  // simple interest
    ASSERT_TRUE(s->wait_for_text("Press any key to continue")) << s->screen_text();
    s->pump();
    EXPECT_EQ(s->text(7, 52, 6), "Monday");
    EXPECT_EQ(s->text(8, 52, 7), "Tuesday");
    EXPECT_EQ(s->text(9, 24, 22), "Number of Days :   365");
    EXPECT_EQ(s->text(16, 24, 28), "Interest Due :        101.39");
    EXPECT_EQ(s->text(17, 24, 28), "Future Value :      1,101.39");
    // GR+/B: yellow on blue.
    EXPECT_EQ(s->cell(9, 45).fg, 11);
    EXPECT_EQ(s->cell(9, 45).bg, 4);
    s->send("x");
    ASSERT_TRUE(s->wait_for_text("ESC to Quit")) << s->screen_text();
    s->send(kEsc);
    ASSERT_TRUE(s->pump_until([&] { return s->screen_text() == before; })) << s->screen_text();
    s->pump();
    EXPECT_EQ(s->screen_text(), before);
    EXPECT_EQ(s->cursor_row(), row);
    EXPECT_EQ(s->cursor_col(), col);
    EXPECT_EQ(s->cell(7, 40).fg, field.fg);
    EXPECT_EQ(s->cell(7, 40).bg, field.bg);
    // The amount carries on where it was.
    s->send("0\r");
    ASSERT_TRUE(s->pump_until([&] { return s->text(7, 40, 9) == "      250"; }))
        << s->screen_text();
    s->send(kEsc);
    ASSERT_TRUE(s->wait_for_text("Quit Program"));
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

TEST(Program, ComparisonTableReportToAFileIsByteExact) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->send(kDown);
    s->send(kDown);
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == main_menu().row_of("L_COMP"); }))
        << s->screen_text();
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Enter Loan Calculation Data Below")) << s->screen_text();
    s->pump();
    EXPECT_NE(s->screen_text().find("Interest Rate Range"), std::string::npos);
    s->send("50000\r10000\r10\r0.5\r360\r");
    ASSERT_TRUE(s->wait_for_text("Main Menu")) << s->screen_text();
    s->pump();
    EXPECT_NE(s->screen_text().find("Loan Amount ────> $ 50,000.00 Range (+/-)  $ 10,000.00"),
              std::string::npos)
        << s->screen_text();
    EXPECT_NE(s->screen_text().find("Interest Rate ──>  10.00 % Range (+/-) 0.50 %"),
              std::string::npos);
    s->send(kRight);
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("WK1 file")) << s->screen_text();
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text("Enter Filename")) << s->screen_text();
    s->send("grid\r");
    ASSERT_TRUE(s->pump_until([&] {
        return fs::exists(dir.path() / "GRID.PRN") && !s->screen_text().empty() &&
               s->screen_text().find("Enter Filename") == std::string::npos;
    })) << s->screen_text();
    s->pump();

    // The same grid, built and laid out apart from the screens.
    const auto rates = formulas::comparison_steps(10, 0.5);
    const auto grid =
        formulas::comparison_grid(formulas::comparison_steps(50000, 10000), rates, 360);
    const std::string report = read_file(dir.path() / "GRID.PRN");
    EXPECT_EQ(report, writers::report_bytes(grid, formulas::comparison_headings(rates), "F", " ",
                                            " ", 360));
    EXPECT_NE(report.find("Loan Comparison Table - Term of 360.00 Periods"), std::string::npos);
    // 10000 at 8 % over 360 months is 73.38.
    EXPECT_NE(report.find("\r\n      10000        73.38"), std::string::npos) << report;

    s->send(kEsc);
    ASSERT_TRUE(s->wait_for_text("Quit Program"));
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

int run(const std::string& args, std::string& out, std::string& err) {
    Folder dir;
    std::string cmd = std::string(PELVERIN_BINARY) + " " + args + " </dev/null >" +
                      (dir.path() / "out").string() + " 2>" + (dir.path() / "err").string();
    int rc = std::system(cmd.c_str());
    out = read_file(dir.path() / "out");
    err = read_file(dir.path() / "err");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Program, CommandLine) {
    std::string out, err;
    EXPECT_EQ(run("--help", out, err), 0);
    EXPECT_NE(out.find("Usage: pelverin"), std::string::npos);
    EXPECT_EQ(run("--version", out, err), 0);
    EXPECT_EQ(out, "Pelverin Rel. 2.1\n");
    EXPECT_EQ(run("--frobnicate", out, err), 2);
    EXPECT_NE(err.find("unknown option '--frobnicate'"), std::string::npos);
    EXPECT_EQ(run("", out, err), 2);  // no terminal
    EXPECT_NE(err.find("pelverin: "), std::string::npos);
    EXPECT_NE(err.find("terminal"), std::string::npos);
}

// A subcommand needs no terminal: it answers on standard output.
TEST(Program, SubcommandsAnswerWithoutATerminal) {
    std::string out, err;
    EXPECT_EQ(run("--help", out, err), 0);
    for (const char* name : {"payment", "balance", "compare", "payback", "dropin", "interest"})
        EXPECT_NE(out.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    EXPECT_EQ(run("payment --amount 100000 --rate 8 --term 360 --format csv", out, err), 0) << err;
    const values::Date today = values::Date::today();
    char first[16];
    std::snprintf(first, sizeof first, "%04d-%02u-01", today.year(), today.month());
    EXPECT_EQ(out,
              "amount,rate,term,first,payment,interest_paid,total_paid\r\n100000.00,8.00,360.00," +
                  std::string(first) + ",733.76,164155.25,264155.25\r\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(run("payment --amount 100000 --rate 8", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("--term is missing"), std::string::npos) << err;
    EXPECT_EQ(run("paymnt", out, err), 2);
    EXPECT_NE(err.find("unknown subcommand 'paymnt'"), std::string::npos) << err;
}

// Standard output closed under it, with SIGPIPE ignored, is a write error
// that names its cause, as any tool's. Each output is larger than a pipe
// holds, so that its write waits for the reader that goes away.
TEST(Program, ABrokenPipeSaysSo) {
    for (const char* line : {"payment --amount 100000 --rate 8 --term 900 --schedule --format json",
                             "batch payment --schedule"}) {
        SCOPED_TRACE(line);
        Folder dir;
        const auto err = dir.path() / "err";
        const auto script = dir.path() / "run.sh";
        write_file(script, "trap '' PIPE\n"
                           "{ echo amount,rate,term; for i in $(seq 200); do echo 100000,8,360; done; } |\n"
                           "  " + std::string(PELVERIN_BINARY) + " " + line + " 2>" + err.string() +
                               " | (exec 0<&-; sleep 0.5)\n"
                               "exit ${PIPESTATUS[1]}\n");
        const int rc = std::system(("bash " + script.string()).c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
        const std::string said = read_file(err);
        EXPECT_TRUE(said.ends_with(": cannot write to standard output: Broken pipe\n")) << said;
    }
}

// A link to /dev/stdout is standard output as the shell set it up (here a
// file), not a name to replace.
TEST(Program, ALinkToStandardOutputWritesThere) {
    Folder dir;
    const auto link = dir.path() / "out.csv";
    std::filesystem::create_symlink("/dev/stdout", link);
    std::string plain, out, err;
    const std::string loan = "payment --amount 100000 --rate 8 --term 360 --format csv";
    ASSERT_EQ(run(loan, plain, err), 0) << err;
    EXPECT_EQ(run(loan + " -o " + link.string(), out, err), 0) << err;
    EXPECT_EQ(out, plain);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
}

// The program run in `dir` as a shell runs it after `ulimit -f`: files may
// grow to `limit` bytes, and SIGXFSZ has its default action (the end of the
// process). Standard input from `input` in `dir` (or /dev/null), standard
// output to `output` in `dir` (or /dev/null), standard error into `err`;
// scratch files (TMPDIR) in `scratch` where given.
testing_support::ExitStatus run_with_file_size_limit(const Folder& dir,
                                                     const std::vector<std::string>& args,
                                                     rlim_t limit, std::string& err,
                                                     const std::string& input = "",
                                                     const std::string& output = "",
                                                     const std::string& scratch = "") {
    testing_support::TempDir errors("pelverin-e2e-err");
    const std::string err_file = (errors / "err").string();
    std::vector<std::string> argv_s{PELVERIN_BINARY};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out = ::open(output.empty() ? "/dev/null" : output.c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errfd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || errfd < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(errfd, 2);
        std::signal(SIGXFSZ, SIG_DFL);
        if (!scratch.empty()) ::setenv("TMPDIR", scratch.c_str(), 1);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    err = read_file(err_file);
    testing_support::ExitStatus status;
    status.exited = WIFEXITED(wstatus);
    status.code = status.exited ? WEXITSTATUS(wstatus) : -1;
    status.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    return status;
}

// A signal that ends an answer while it is written leaves the old file as it
// was and nothing beside it: no temporary, no workbook's scratch folder.
TEST(Program, ASignalDuringAWriteLeavesTheOldFileAndNoTemporary) {
    std::string loans = "amount,rate,term\n";
    for (int k = 0; k < 4000; ++k) loans += std::to_string(100000 + k) + ",8,360\n";
    struct Case {
        std::string name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"batch", {"batch", "--input", "loans.csv", "-o", "out.dat", "payment", "--schedule"}},
        {"workbook",
         {"payment", "--amount", "300000", "--rate", "6", "--term", "3900", "--per-year", "52",
          "--schedule", "--format", "xlsx", "-o", "out.dat"}},
    };
    for (const Case& c : cases) {
        for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            SCOPED_TRACE(c.name + " " + ::strsignal(sig));
            Folder dir;
            write_file(dir / "loans.csv", loans);
            write_file(dir / "out.dat", "the user's old file");
            fs::create_directory(dir / "scratch");
            std::vector<std::string> argv_s{PELVERIN_BINARY};
            argv_s.insert(argv_s.end(), c.args.begin(), c.args.end());
            std::vector<char*> argv;
            for (auto& a : argv_s) argv.push_back(a.data());
            argv.push_back(nullptr);
            const std::string tmpdir = (dir / "scratch").string();
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
                const int null = ::open("/dev/null", O_RDWR);
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
                ::setenv("TMPDIR", tmpdir.c_str(), 1);
                for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) std::signal(s, SIG_DFL);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            // Once the write has begun: its temporary or its scratch folder is there.
            const auto began = [&] {
                for (const auto& n : names_in(dir.path()))
                    if (n.rfind(".out.dat.", 0) == 0) return true;
                return !names_in(dir / "scratch").empty();
            };
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!began() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_TRUE(began());
            ::kill(pid, sig);
            int wstatus = 0;
            while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
            }
            // Either the signal ended it, or the write was done first.
            if (WIFSIGNALED(wstatus)) {
                EXPECT_EQ(WTERMSIG(wstatus), sig);
                EXPECT_EQ(read_file(dir / "out.dat"), "the user's old file");
            } else {
                EXPECT_EQ(WEXITSTATUS(wstatus), 0);
            }
            EXPECT_EQ(names_in(dir.path()),
                      (std::vector<std::string>{"loans.csv", "out.dat", "scratch"}));
            EXPECT_EQ(names_in(dir / "scratch"), std::vector<std::string>{});
        }
    }
}

// A file-size limit is a write error like a full disk, in every format, for
// a batch and for standard output: status 1 with the cause in the program's
// one line (a workbook's library says nothing of its own), the old file
// kept, no temporary and no scratch file left; never the end of the program
// by SIGXFSZ.
TEST(Program, AFileSizeLimitIsAWriteErrorAndKeepsTheOldFile) {
    const std::vector<std::string> loan = {"payment", "--amount", "100000", "--rate", "8",
                                           "--term",  "360",      "--schedule"};
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string input, output;
    };
    std::vector<Case> cases;
    for (const char* format : {"text", "csv", "json", "prn", "wk1", "xlsx", "svg"}) {
        auto args = loan;
        args.insert(args.end(), {"--format", format, "-o", "out.dat"});
        cases.push_back({format, args, "", ""});
    }
    cases.push_back({"batch",
                     {"batch", "--input", "loans.csv", "-o", "out.dat", "payment", "--schedule"},
                     "",
                     ""});
    cases.push_back({"batch from standard input",
                     {"batch", "-o", "out.dat", "payment", "--schedule"},
                     "loans.csv",
                     ""});
    cases.push_back({"standard output", loan, "", "out.dat"});
    auto workbook_out = loan;
    workbook_out.insert(workbook_out.end(), {"--format", "xlsx"});
    cases.push_back({"xlsx to standard output", workbook_out, "", "out.dat"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        testing_support::TempDir scratch("pelverin-e2e-scratch");
        testing_support::write_file(dir / "loans.csv", "amount,rate,term\n100000,8,360\n");
        const std::string old = c.output.empty() ? "the user's old file" : "";
        testing_support::write_file(dir / "out.dat", old);
        std::string err;
        const auto status = run_with_file_size_limit(
            dir, c.args, 1024, err, c.input.empty() ? "" : (dir / c.input).string(),
            c.output.empty() ? "" : (dir / c.output).string(), scratch.path().string());
        EXPECT_TRUE(status.exited) << "ended by signal " << status.signal;
        EXPECT_EQ(status.code, 1) << err;
        const std::string command = c.args[0] == "batch" ? "batch" : "payment";
        if (c.output.empty()) {
            EXPECT_EQ(err, "pelverin " + command + ": cannot write out.dat: File too large\n");
            EXPECT_EQ(read_file(dir / "out.dat"), old);
        } else {
            EXPECT_EQ(err, "pelverin " + command +
                               ": cannot write to standard output: File too large\n");
        }
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"loans.csv", "out.dat"}));
        EXPECT_EQ(names_in(scratch.path()), std::vector<std::string>{});
    }
}

// On a terminal a worksheet is refused; the terminal is left as it was.
TEST(Program, AWorksheetIsNotWrittenToATerminal) {
    Folder dir;
    PtyOptions opts;
    opts.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    PtySession s(PELVERIN_BINARY,
                 {"payment", "--amount", "1000", "--rate", "5", "--term", "12", "--format", "wk1"},
                 opts);
    EXPECT_EQ(s.wait_exit().code, 2);
    EXPECT_FALSE(s.alt_screen());
    EXPECT_NE(s.screen_text().find("a worksheet is binary"), std::string::npos) << s.screen_text();
}

}  // namespace

namespace {

// A terminal that cannot place the cursor would run blind, and one of no type
// at all cannot be driven: both are refused with what is missing and status 2
// (as a wrong command line), with nothing left over to report at exit.
TEST(Program, ATerminalThatCannotShowTheScreenIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"TERM", "TERM is not set"},
        {"TERM=", "TERM is not set"},
        {"TERM=dumb", "\"dumb\" has no cursor addressing (cup)"},
        {"TERM=pelverin-no-such-terminal", "no terminfo entry"},
    };
    for (const auto& [env, says] : cases) {
        SCOPED_TRACE(env);
        Folder dir;
        auto s = start(dir, {env});
        const auto status = s->wait_exit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 2);
        EXPECT_NE(s->output().find(says), std::string::npos) << s->output();
        EXPECT_EQ(s->output().find("Sanitizer"), std::string::npos) << s->output();
    }
}

// Every other signal that ends the program puts the terminal back first; the
// program still dies of the signal, as its sender expects.
TEST(Program, EverySignalThatEndsItRestoresTheTerminal) {
    rlimit no_core{0, 0}, old_core{};
    ::getrlimit(RLIMIT_CORE, &old_core);
    ::setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would write a core file
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGRTMIN + 2}) {
        SCOPED_TRACE(sig);
        Folder dir;
        auto s = start(dir);
        ASSERT_TRUE(s->wait_for_text("Payment Information"));
        s->pump();
        ASSERT_TRUE(s->alt_screen());
        s->signal(sig);
        const auto status = s->wait_exit();
        EXPECT_FALSE(status.exited);
        EXPECT_EQ(status.signal, sig);
        EXPECT_FALSE(s->alt_screen());
        EXPECT_TRUE(s->cursor_visible());
    }
    ::setrlimit(RLIMIT_CORE, &old_core);
}

TEST(Program, SigtermAndHangupEndItWithTheTerminalRestored) {
    for (int sig : {SIGTERM, SIGHUP}) {
        Folder dir;
        auto s = start(dir);
        ASSERT_TRUE(s->wait_for_text("Payment Information"));
        s->send("\r");  // in the middle of a form
        ASSERT_TRUE(s->wait_for_text("Enter Loan Calculation Data Below"));
        s->signal(sig);
        auto status = s->wait_exit();
        EXPECT_TRUE(status.exited) << sig;
        EXPECT_EQ(status.code, 128 + sig);
        EXPECT_FALSE(s->alt_screen());
        EXPECT_TRUE(s->cursor_visible());
    }
}

}  // namespace

namespace {

// The statistics window of the real program tells this machine's own facts.
TEST(Program, F10OverTheMainMenuShowsThisMachine) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->pump();
    const std::string menu = s->screen_text();
    s->send("\x1b[21~");
    ASSERT_TRUE(s->wait_for_text("Press any key to continue")) << s->screen_text();
    s->pump();
    EXPECT_EQ(s->text(5, 30, 19), " Your System Stats ");
    EXPECT_EQ(s->text(5, 9, 3), "╔══");
    EXPECT_EQ(s->text(21, 26, 29), "  Press any key to continue  ");

    struct utsname u {};
    ASSERT_EQ(::uname(&u), 0);
    const std::string release = u.release;
    const std::string major = release.substr(0, release.find('.'));
    std::string minor = release.substr(major.size() + 1);
    minor = minor.substr(0, minor.find_first_not_of("0123456789"));
    if (minor.size() < 2) minor.insert(0, 2 - minor.size(), '0');
    EXPECT_EQ(s->text(7, 15, 19), "DOS version : " + std::string(2 - major.size(), ' ') + major +
                                      "." + minor.substr(minor.size() - 2));
    EXPECT_EQ(s->text(8, 15, 20), "DOS default disk : C");
    // The folder from the root, as DOS writes a folder.
    std::string path = fs::canonical(dir.path()).relative_path().string();
    for (char& c : path)
        if (c == '/') c = '\\';
    const std::string cur = "Cur. Dir. : " + path;
    EXPECT_EQ(s->text(8, 37, static_cast<int>(std::min<std::size_t>(cur.size(), 43))),
              cur.substr(0, 43));
    EXPECT_EQ(s->text(9, 15, 18), "Video Mode :  VGA ");
    EXPECT_EQ(s->text(10, 15, 18), "Total disk space :");
    EXPECT_EQ(s->text(10, 43, 7), " Bytes.");
    EXPECT_EQ(s->text(13, 15, 33), "Conventional Memory : 640 K Bytes");
    EXPECT_EQ(s->text(14, 15, 27), "Valid drives are : A thru E");
    EXPECT_EQ(s->text(15, 15, 22), "Mouse Installed : Yes.");
    EXPECT_EQ(s->text(17, 15, 17), "Processor : 80386");
    EXPECT_EQ(s->text(18, 15, 31), "Append's Path : (Not Installed)");

    s->send("x");
    ASSERT_TRUE(s->pump_until([&] { return s->screen_text() == menu; })) << s->screen_text();
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

// Up to the result menu of a 360-payment loan with its schedule, then "Print
// Amortization" to the printer.
void print_a_schedule(PtySession& s) {
    payment_results(s);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    output_options(s);
    s.send(kDown);
    s.send("\r");
}

bool gone(const fs::path& pid_file) {
    const std::string text = read_file(pid_file);
    if (text.empty()) return false;
    return ::kill(static_cast<pid_t>(std::stoi(text)), 0) != 0 && errno == ESRCH;
}

// A print command that hangs and ignores the signals that would end it holds
// nothing: the screen says the job runs, Esc cancels it, and SIGTERM, SIGHUP or
// a closed terminal end the program within about a second, the command with it.
TEST(Program, AHangingPrintCommandIsCancelledAndNeverHoldsTheProgram) {
    // closed_nohup: the program was started with SIGHUP ignored, as under nohup,
    // and must see the closed terminal itself.
    enum class End { esc, sigterm, sighup, closed, closed_nohup };
    for (End end : {End::esc, End::sigterm, End::sighup, End::closed, End::closed_nohup}) {
        SCOPED_TRACE(static_cast<int>(end));
        Folder dir;
        std::string error;
        ASSERT_TRUE(platform::write_prntr_mem(dir.path() / "PRNTR.MEM", "", "", &error)) << error;
        const fs::path pid = dir.path() / "pid";
        const fs::path hang = dir.path() / "hang.sh";
        testing_support::write_file(hang, "#!/bin/sh\ntrap '' TERM HUP INT\necho $$ > " +
                                              pid.string() +
                                              "\ncat > /dev/null\nexec sleep 1000\n");
        fs::permissions(hang, fs::perms::owner_all);
        auto old_hup = std::signal(SIGHUP, end == End::closed_nohup ? SIG_IGN : SIG_DFL);
        auto s = start(dir, {"PELVERIN_LPT1=|" + hang.string()});
        std::signal(SIGHUP, old_hup);
        ASSERT_TRUE(s->wait_for_text("Payment Information"));
        print_a_schedule(*s);
        ASSERT_TRUE(s->wait_for_text("Printing . . . Press ESC to cancel")) << s->screen_text();
        ASSERT_TRUE(s->pump_until([&] { return !read_file(pid).empty(); }));
        const auto asked = std::chrono::steady_clock::now();
        auto took = [&] { return std::chrono::steady_clock::now() - asked; };
        switch (end) {
            case End::esc: {
                s->send(kEsc);
                ASSERT_TRUE(s->pump_until([&] {
                    return s->screen_text().find("Printing . . .") == std::string::npos;
                })) << s->screen_text();
                EXPECT_LT(took(), std::chrono::milliseconds(1500));
                EXPECT_NE(s->screen_text().find("Print Amortization"), std::string::npos);
                EXPECT_TRUE(s->pump_until([&] { return gone(pid); }, std::chrono::seconds(1)));
                // The program goes on as before the job.
                s->send(kRight);
                s->send(kRight);
                s->send(kRight);
                s->send("\r");  // Main Menu
                ASSERT_TRUE(s->wait_for_text("Quit Program")) << s->screen_text();
                s->send(kEsc);
                EXPECT_EQ(s->wait_exit().code, 0);
                continue;
            }
            case End::sigterm:
                s->signal(SIGTERM);
                break;
            case End::sighup:
                s->signal(SIGHUP);
                break;
            case End::closed:
            case End::closed_nohup:
                s->close_terminal();
                break;
        }
        const auto status = s->wait_exit(std::chrono::seconds(5));
        EXPECT_LT(took(), std::chrono::milliseconds(1500));
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 128 + (end == End::sigterm ? SIGTERM : SIGHUP));
        EXPECT_TRUE(gone(pid)) << "the print command outlived the program";
        if (end == End::sigterm || end == End::sighup) {
            EXPECT_FALSE(s->alt_screen());
            EXPECT_TRUE(s->cursor_visible());
        }
    }
}

}  // namespace

namespace {

// A mouse report as xterm sends it in its SGR encoding: button, column and row
// counted from 1, M for a press and m for a release.
std::string sgr(int button, int row, int col, bool press) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (press ? "M" : "m");
}

// The modes that make a terminal report the mouse (any encoding, any motion).
bool reporting_switched_on(const std::string& output) {
    for (const char* mode : {"\x1b[?9h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h"})
        if (output.find(mode) != std::string::npos) return true;
    return false;
}

TEST(Program, AClickOnBalanceRemainingOpensThatScreen) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->pump();
    EXPECT_TRUE(reporting_switched_on(s->output()));
    EXPECT_NE(s->output().find("\x1b[?1006h"), std::string::npos);  // the SGR encoding
    EXPECT_EQ(bar_row(*s), main_menu().row(1));

    const int balance = main_menu().row_of("BALANCEK");
    s->send(sgr(0, balance, 30, true) + sgr(0, balance, 30, false));
    ASSERT_TRUE(s->wait_for_text("Balance After K Periods")) << s->screen_text();
    // A right click is Esc: back on the menu, the bar on the item clicked.
    s->send(sgr(2, 12, 40, true) + sgr(2, 12, 40, false));
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == balance; })) << s->screen_text();
    s->send(kEsc);
    const auto status = s->wait_exit();
    EXPECT_EQ(status.code, 0);
    // The terminal is given its mouse back.
    const std::string& out = s->output();
    ASSERT_NE(out.rfind("\x1b[?1000l"), std::string::npos);
    EXPECT_GT(out.rfind("\x1b[?1000l"), out.rfind("\x1b[?1000h"));
}

// A fast wheel in a real terminal: the reports of six steps come in one write,
// and the table viewer moves a row a step.
TEST(Program, AFastWheelMovesTheTableViewerARowAStep) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information"));
    s->send("\r100000\r8\r360\r\rY");
    ASSERT_TRUE(s->wait_for_text("View Amortization")) << s->screen_text();
    s->send("\r");  // "View Amortization"
    ASSERT_TRUE(s->wait_for_text("Amortization Table")) << s->screen_text();
    const auto highlighted = [&] {
        for (int r = 11; r <= 18; ++r)
            if (s->cell(r, 10).bg == 1) return r;  // white on red
        return -1;
    };
    ASSERT_TRUE(s->pump_until([&] { return highlighted() == 11; })) << s->screen_text();
    std::string steps;
    for (int k = 0; k < 6; ++k) steps += sgr(65, 14, 40, true);  // towards the user
    s->send(steps);
    EXPECT_TRUE(s->pump_until([&] { return highlighted() == 17; })) << s->screen_text();
    s->pump();
    EXPECT_EQ(highlighted(), 17);
    s->send(sgr(64, 14, 40, true) + sgr(64, 14, 40, true));
    EXPECT_TRUE(s->pump_until([&] { return highlighted() == 15; })) << s->screen_text();
    s->send(kEsc);
    s->send(kEsc);
    ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    s->send(kEsc);
    EXPECT_EQ(s->wait_exit().code, 0);
}

// Off by the option or the environment: the terminal never reports the mouse, so
// it keeps its own selection and paste, and the statistics window finds no mouse
// of the program's.
TEST(Program, MouseOffNeverSwitchesTheTerminalsReportingOn) {
    struct Case {
        std::vector<std::string> env, args;
    };
    for (const Case& c : {Case{{}, {"--no-mouse"}}, Case{{"PELVERIN_MOUSE=off"}, {}}}) {
        SCOPED_TRACE(c.args.empty() ? c.env[0] : c.args[0]);
        Folder dir;
        auto s = start(dir, c.env, c.args);
        ASSERT_TRUE(s->wait_for_text("Payment Information"));
        s->send("\x1b[21~");  // F10
        ASSERT_TRUE(s->wait_for_text("Press any key to continue")) << s->screen_text();
        s->pump();
        EXPECT_EQ(s->text(15, 15, 22), "Mouse Installed : No. ");
        s->send("x");
        const auto& m = main_menu();
        ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == m.row(1); }));
        // A report sent all the same chooses nothing.
        const int balance = m.row_of("BALANCEK");
        s->send(sgr(0, balance, 30, true) + sgr(0, balance, 30, false));
        s->send(kDown);
        ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == m.row(2); })) << s->screen_text();
        s->pump();
        EXPECT_EQ(s->screen_text().find("Balance After K Periods"), std::string::npos);
        s->send(kEsc);
        EXPECT_EQ(s->wait_exit().code, 0);
        EXPECT_FALSE(reporting_switched_on(s->output()));
    }
}

}  // namespace
