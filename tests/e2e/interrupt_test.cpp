// How the real program ends and stops in a pseudo-terminal, as a Linux user
// expects of a full-screen program: Ctrl-C interrupts it in every screen, a
// terminal too small says how to go on and lets q, Esc and Ctrl-C end it, and
// Ctrl-Z stops it for the shell, whose fg brings the screen back as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mem_file.h"
#include "support/program_steps.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::output_options;
using testing_support::payment_results;
using testing_support::read_file;

const std::string kDown = "\x1b[B", kEsc = "\x1b", kCtrlC = "\x03";

struct Folder : testing_support::TempDir {
    Folder() : TempDir("pelverin-e2e") {}
};

std::vector<std::string> environment(const Folder& dir) {
    return {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR", "ESCDELAY=25",
            "PELVERIN_LPT1=" + (dir.path() / "lpt1.out").string()};
}

std::unique_ptr<PtySession> start(const Folder& dir, int rows = 25,
                                  std::vector<std::string> env = {}) {
    PtyOptions opts;
    opts.rows = rows;
    opts.env = environment(dir);
    opts.env.insert(opts.env.end(), env.begin(), env.end());
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    auto s = std::make_unique<PtySession>(PELVERIN_BINARY, std::vector<std::string>{}, opts);
    fs::current_path(here);
    return s;
}

void expect_restored(const PtySession& s) {
    EXPECT_FALSE(s.alt_screen());
    EXPECT_TRUE(s.cursor_visible());
    const std::string& out = s.output();
    const auto off = out.rfind("\x1b[?1000l");
    ASSERT_NE(off, std::string::npos) << "the mouse was never handed back";
    EXPECT_GT(off, out.rfind("\x1b[?1000h"));
}

void to_file_name(PtySession& s) {
    payment_results(s);
    output_options(s);
    if (testing::Test::HasFatalFailure()) return;
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Enter Filename")) << s.screen_text();
}

struct Place {
    const char* name;
    std::function<void(PtySession&, const Folder&)> reach;
};

void wait_text(PtySession& s, const std::string& text) {
    ASSERT_TRUE(s.wait_for_text(text)) << s.screen_text();
}

// Every kind of wait for a key: light-bar menus, field entry, the viewer's own
// keys, the hot-key windows, the file name, and a printer job's wait for Esc,
// which looks for keys without waiting.
TEST(CtrlC, EndsTheProgramInEveryScreenWithStatus130AndTheTerminalRestored) {
    const Place places[] = {
        {"main menu", [](PtySession&, const Folder&) {}},
        {"a field being edited",
         [](PtySession& s, const Folder&) {
             s.send("\r");
             wait_text(s, "Enter Loan Calculation Data Below");
             s.send("25");
             ASSERT_TRUE(s.pump_until([&] { return s.text(7, 40, 9) == "25       "; }));
         }},
        {"result menu", [](PtySession& s, const Folder&) { payment_results(s); }},
        {"table viewer",
         [](PtySession& s, const Folder&) {
             payment_results(s);
             s.send("\r");
             wait_text(s, "Amortization Table");
         }},
        {"file name", [](PtySession& s, const Folder&) { to_file_name(s); }},
        {"help (F1)",
         [](PtySession& s, const Folder&) {
             s.send("\x1bOP");
             wait_text(s, "Main Menu Help Screen");
         }},
        {"interest calculator (F2)",
         [](PtySession& s, const Folder&) {
             s.send("\x1bOQ");
             wait_text(s, "Interest Calculator");
         }},
        {"printer list (F5)",
         [](PtySession& s, const Folder&) {
             s.send("\x1b[15~");
             wait_text(s, "Epson");
         }},
        {"system statistics (F10)",
         [](PtySession& s, const Folder&) {
             s.send("\x1b[21~");
             wait_text(s, "Press any key to continue");
         }},
        {"a printer job running",
         [](PtySession& s, const Folder& dir) {
             payment_results(s);
             output_options(s);
             s.send(kDown);
             s.send("\r");
             wait_text(s, "Printing . . . Press ESC to cancel");
             (void)dir;
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        Folder dir;
        std::string error;
        ASSERT_TRUE(platform::write_prntr_mem(dir.path() / "PRNTR.MEM", "", "", &error)) << error;
        const fs::path hang = dir.path() / "hang.sh";
        testing_support::write_file(hang, "#!/bin/sh\ncat > /dev/null\nexec sleep 1000\n");
        fs::permissions(hang, fs::perms::owner_all);
        auto s = start(dir, 25, {"PELVERIN_LPT1=|" + hang.string()});
        ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
        place.reach(*s, dir);
        if (HasFatalFailure()) return;
        s->pump();
        s->send(kCtrlC);
        const auto status = s->wait_exit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 128 + SIGINT);
        expect_restored(*s);
    }
}

// Only the byte Ctrl-C sends stopped being PgDn: the PgDn key still chooses a
// menu item and finishes a form.
TEST(CtrlC, PgDnStillChoosesAndFinishes) {
    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    s->send("\x1b[6~");
    ASSERT_TRUE(s->wait_for_text("Enter Loan Calculation Data Below")) << s->screen_text();
    s->send("100000\r8\r360\r");
    s->send("\x1b[6~");
    ASSERT_TRUE(s->wait_for_text("Calculate Amortization Table")) << s->screen_text();
    s->send("n");
    ASSERT_TRUE(s->wait_for_text("Main Menu")) << s->screen_text();
    s->send(kCtrlC);
    EXPECT_EQ(s->wait_exit().code, 128 + SIGINT);
}

// A report asked for and Ctrl-C typed with it: the program ends, and the
// report is either written whole or not there, with nothing else left behind.
TEST(CtrlC, TypedWithAReportLeavesItWholeOrAbsent) {
    Folder whole;
    {
        auto s = start(whole);
        ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
        to_file_name(*s);
        s->send("loan\r");
        ASSERT_TRUE(s->pump_until([&] {
            return fs::exists(whole.path() / "LOAN.PRN") &&
                   s->screen_text().find("Enter Filename") == std::string::npos;
        })) << s->screen_text();
        s->pump();
        s->send(kCtrlC);
        EXPECT_EQ(s->wait_exit().code, 128 + SIGINT);
    }
    const std::string report = read_file(whole.path() / "LOAN.PRN");
    ASSERT_GT(report.size(), 360u * 60);

    Folder dir;
    auto s = start(dir);
    ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    to_file_name(*s);
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(dir.path())) before.insert(e.path().filename());
    s->send("loan\r" + kCtrlC);
    EXPECT_EQ(s->wait_exit().code, 128 + SIGINT);
    expect_restored(*s);
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename();
        if (before.count(name) != 0) continue;
        EXPECT_EQ(name, "LOAN.PRN") << "left behind";
    }
    if (fs::exists(dir.path() / "LOAN.PRN")) {
        EXPECT_EQ(read_file(dir.path() / "LOAN.PRN"), report);
    }
}

// The default size of most terminal emulators is one row short: the notice
// says how to go on and how to leave, and leaving works.
TEST(SmallTerminal, TheNoticeSaysHowToGoOnAndQEscAndCtrlCEndTheProgram) {
    struct Ending {
        std::string key;
        int status;
    };
    for (const Ending& end : {Ending{"q", 0}, Ending{kEsc, 0}, Ending{kCtrlC, 128 + SIGINT}}) {
        SCOPED_TRACE(testing::PrintToString(end.key));
        Folder dir;
        auto s = start(dir, 24);
        ASSERT_TRUE(s->wait_for_text(
            "Pelverin needs a terminal of at least 80 x 25; this one is 80 x 24."))
            << s->screen_text();
        ASSERT_TRUE(s->wait_for_text("Press q, Esc or Ctrl-C to end the program."))
            << s->screen_text();
        EXPECT_NE(s->screen_text().find("Make the window larger"), std::string::npos)
            << s->screen_text();
        // Other keys, Enter and Ctrl-D among them, do nothing meanwhile.
        s->send("x\r\x04");
        s->pump(PtySession::Ms(300));
        ASSERT_TRUE(s->running()) << s->screen_text();
        EXPECT_NE(s->screen_text().find("this one is 80 x 24."), std::string::npos);
        s->send(end.key);
        const auto status = s->wait_exit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, end.status);
        EXPECT_FALSE(s->alt_screen());
        EXPECT_TRUE(s->cursor_visible());
    }
}

// In an interactive shell with job control: Ctrl-Z stops the program and gives
// the shell the terminal; fg brings back the screen exactly, the field being
// edited with its value and the cursor in it, and the edit goes on.
TEST(CtrlZ, StopsTheProgramAndFgRedrawsTheScreenAsItWas) {
    ASSERT_TRUE(fs::exists("/bin/bash"));
    Folder dir;
    PtyOptions opts;
    opts.env = environment(dir);
    opts.env.push_back("PS1=shell$ ");
    opts.env.push_back("HISTFILE=/dev/null");
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    PtySession s("/bin/bash", {"--norc", "--noprofile", "-i"}, opts);
    fs::current_path(here);
    ASSERT_TRUE(s.wait_for_text("shell$")) << s.screen_text();
    s.send(std::string(PELVERIN_BINARY) + "\r");
    ASSERT_TRUE(s.wait_for_text("Payment Information")) << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Enter Loan Calculation Data Below")) << s.screen_text();
    s.send("25");
    ASSERT_TRUE(s.pump_until([&] { return s.text(7, 40, 9) == "25       "; })) << s.screen_text();
    s.pump();
    const std::string before = s.screen_text();
    const int row = s.cursor_row(), col = s.cursor_col();
    const auto field = s.cell(7, 40);
    ASSERT_TRUE(s.alt_screen());

    s.send("\x1a");
    ASSERT_TRUE(s.wait_for_text("Stopped")) << s.screen_text();
    EXPECT_FALSE(s.alt_screen());
    EXPECT_EQ(s.screen_text().find("Enter Loan Calculation Data Below"), std::string::npos);
    s.pump();
    s.send("fg\r");
    ASSERT_TRUE(s.pump_until([&] { return s.screen_text() == before; })) << s.screen_text();
    s.pump();
    EXPECT_EQ(s.screen_text(), before);
    EXPECT_TRUE(s.alt_screen());
    EXPECT_EQ(s.cursor_row(), row);
    EXPECT_EQ(s.cursor_col(), col);
    EXPECT_EQ(s.cell(7, 40).fg, field.fg);
    EXPECT_EQ(s.cell(7, 40).bg, field.bg);
    EXPECT_EQ(s.cell(7, 40).reverse, field.reverse);
    // The amount goes on where it was.
    s.send("0\r");
    ASSERT_TRUE(s.pump_until([&] { return s.text(7, 40, 9) == "      250"; })) << s.screen_text();

    // Ctrl-C ends it for the shell as an interrupt does.
    s.send(kCtrlC);
    ASSERT_TRUE(s.pump_until([&] { return !s.alt_screen(); })) << s.screen_text();
    s.send("echo status=$?\r");
    EXPECT_TRUE(s.wait_for_text("status=130")) << s.screen_text();
    s.send("exit\r");
    EXPECT_EQ(s.wait_exit().code, 0);
}

}  // namespace
