// The terminal console in a real pseudo-terminal: the demo program of the layer
// runs there, real escape sequences go in, and what a terminal shows comes back
// through libvterm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;

std::unique_ptr<PtySession> start_demo(const std::string& term, std::vector<std::string> env = {},
                                       int rows = 25, int cols = 80,
                                       std::vector<std::string> args = {}) {
    PtyOptions opts;
    opts.rows = rows;
    opts.cols = cols;
    opts.env = {"TERM=" + term, "LC_ALL=C.UTF-8", "NO_COLOR", "ESCDELAY"};
    opts.env.insert(opts.env.end(), env.begin(), env.end());
    return std::make_unique<PtySession>(TERMINAL_DEMO_BINARY, args, opts);
}

bool wait_keys(PtySession& s, const std::string& keys) {
    return s.pump_until([&] { return s.row_text(21).find("Keys: " + keys) == 0; });
}

struct TermCase {
    const char* term;
    bool colours16;   // bright foregrounds as colours 8-15, else bold
    bool alt_screen;  // the terminfo entry switches to the alternate screen
    std::vector<std::pair<std::string, int>> keys;  // bytes typed, key code expected
};

class TerminalLooks : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalLooks, DrawsCharactersAndColoursAndReadsKeys) {
    const auto& tc = GetParam();
    auto s = start_demo(tc.term);
    ASSERT_TRUE(s->wait_for_text("Keys:")) << s->screen_text();
    s->pump();

    // Characters: double and single box lines, shades, arrows, as Unicode.
    EXPECT_EQ(s->text(2, 5, 3), "╔══");
    EXPECT_EQ(s->cell(2, 40).text, "╗");
    EXPECT_EQ(s->cell(5, 5).text, "║");
    EXPECT_EQ(s->text(8, 39, 2), "═╝");
    EXPECT_EQ(s->text(5, 7, 11), "Shades ░▒▓█");
    EXPECT_EQ(s->text(6, 7, 11), "Arrows ↑↓←→");
    EXPECT_EQ(s->text(10, 5, 2), "┌─");
    EXPECT_EQ(s->cell(14, 40).text, "┘");

    // Colours: BIOS blue is ANSI 4, BIOS red ANSI 1.
    auto title = s->cell(0, 30);
    EXPECT_EQ(title.bg, 4);
    EXPECT_EQ(title.fg, tc.colours16 ? 15 : 7);
    EXPECT_EQ(title.bold, !tc.colours16);
    auto red = s->cell(4, 7);
    EXPECT_EQ(red.fg, 1);
    EXPECT_EQ(red.bg, 0);
    EXPECT_FALSE(red.bold);
    auto box = s->cell(2, 5);
    EXPECT_EQ(box.fg, tc.colours16 ? 11 : 3);  // yellow on blue
    EXPECT_EQ(box.bg, 4);
    auto blink = s->cell(7, 7);
    EXPECT_TRUE(blink.blink);
    EXPECT_EQ(blink.bg, 0);
    auto inverse = s->cell(12, 7);
    EXPECT_EQ(inverse.fg, 0);
    EXPECT_EQ(inverse.bg, 7);
    EXPECT_EQ(s->alt_screen(), tc.alt_screen);

    std::string expected;
    for (const auto& [bytes, code] : tc.keys) {
        s->send(bytes);
        if (code == 0) {
            // No key: the next one shows that none came. Ctrl-Z suspends and
            // resumes, and the terminal modes set on resume drop input typed
            // meanwhile, so let the program settle first.
            s->pump();
            continue;
        }
        expected += std::to_string(code) + " ";
        ASSERT_TRUE(wait_keys(*s, expected))
            << "after " << testing::PrintToString(bytes) << ": " << s->row_text(21);
    }
    EXPECT_EQ(s->cursor_row(), 21);
    EXPECT_EQ(s->cursor_col(), 6 + static_cast<int>(expected.size()));

    s->send("\x1b");
    auto st = s->wait_exit();
    EXPECT_TRUE(st.exited);
    EXPECT_EQ(st.code, 0);
    EXPECT_FALSE(s->alt_screen());
    EXPECT_TRUE(s->cursor_visible());
    if (tc.alt_screen) {
        const auto& out = s->output();
        const auto left = out.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        // Nothing is drawn after the alternate screen is left.
        EXPECT_EQ(out.find("\x1b[", left + 8) == std::string::npos ||
                      out.substr(left).find("Pelverin") == std::string::npos,
                  true);
    }
}

// Ctrl-Z in the middle must not arrive as a key (its code is Ctrl+Left's): it
// suspends, and in a test terminal, which has no job control, resumes at once.
// Shift-F5 (a sequence the console does not know) and Alt-x must not read as Esc.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalLooks,
                         ::testing::Values(TermCase{"xterm-256color",
                                                    true,
                                                    true,
                                                    {{"\x1bOP", 28},
                                                     {"\x1b[21~", -9},
                                                     {"\x1b[5;5~", 31},
                                                     {"\x1b[6;5~", 30},
                                                     {"\x1b[1;5H", 29},
                                                     {"\x1b[1;5F", 23},
                                                     {"\x1b[Z", 271},
                                                     {"\x1bOA", 5},
                                                     {"\x1b[B", 24},
                                                     {"\x1a", 0},
                                                     {"\x1b[15;2~", 0},
                                                     {"\x1bx", 0},
                                                     {"\x17", 23},
                                                     {"\x7f", 8},
                                                     {"\r", 13}}},
                                           TermCase{"linux",
                                                    false,
                                                    false,
                                                    {{"\x1b[[A", 28},
                                                     {"\x1b[[B", -1},
                                                     {"\x1b[21~", -9},
                                                     {"\x1b[1~", 1},
                                                     {"\x1b[4~", 6},
                                                     {"\x1b[6~", 3}}},
                                           TermCase{"screen",
                                                    false,
                                                    true,
                                                    {{"\x1bOP", 28},
                                                     {"\x1b[5;5~", 31},
                                                     {"\x1b[Z", 271},
                                                     {"\x1b[1~", 1},
                                                     {"\x1bOD", 19}}}),
                         [](const ::testing::TestParamInfo<TermCase>& param_info) {
                             std::string n = param_info.param.term;
                             for (auto& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(TerminalTraffic, AKeyThatChangesAFewCellsSendsOnlyThose) {
    auto s = start_demo("xterm-256color");
    ASSERT_TRUE(s->wait_for_text("Keys:"));
    s->pump();
    const auto first = s->bytes_written();
    EXPECT_GT(first, 800u);  // the whole frame
    s->send("x");
    ASSERT_TRUE(wait_keys(*s, "120 "));
    s->pump();
    // "120" twice and a blank, a couple of cursor moves and colour changes.
    EXPECT_LT(s->bytes_written() - first, 80u) << testing::PrintToString(s->output().substr(first));
    s->send("b");
    ASSERT_TRUE(wait_keys(*s, "120 98 "));
    EXPECT_EQ(s->bells(), 1);
    s->send("\x1b");
    EXPECT_EQ(s->wait_exit().code, 0);
}

TEST(TerminalMouse, ReportingIsOffUntilAskedAndBothEncodingsAreRead) {
    for (const char* term : {"xterm-256color", "screen"}) {
        SCOPED_TRACE(term);
        auto s = start_demo(term);
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        EXPECT_EQ(s->output().find("\x1b[?1000h"), std::string::npos);
        // While reporting is off a report is dropped whole, not typed.
        s->send("\x1b[<0;10;5M");
        s->send("x");
        ASSERT_TRUE(wait_keys(*s, "120 "));

        s->send("m");
        ASSERT_TRUE(wait_keys(*s, "120 109 "));
        EXPECT_NE(s->output().find("\x1b[?1000h\x1b[?1003h\x1b[?1006h"), std::string::npos);
        // Row 22 the last event (kind, row, column, button, wheel), row 23 the state.
        const auto shows = [&](const std::string& event, const std::string& state) {
            return s->pump_until([&] {
                return s->row_text(22).starts_with("Mouse: " + event) &&
                       s->row_text(23).starts_with("State: " + state);
            });
        };
        s->send("\x1b[<2;10;5M");
        ASSERT_TRUE(shows("0 4 9 2 0", "4 9 2 0")) << s->screen_text();
        // The older encoding: a left press at column 1, row 2; then every button up.
        s->send("\x1b[M !\x22");
        ASSERT_TRUE(shows("0 1 0 1 0", "1 0 3 0")) << s->screen_text();
        s->send("\x1b[M#!\x22");
        ASSERT_TRUE(shows("1 1 0 0 0", "1 0 0 0")) << s->screen_text();
        s->send("\x1b[<65;3;3M");
        ASSERT_TRUE(shows("3 2 2 0 1", "2 2 0 1")) << s->screen_text();
        // A sideways wheel is no event for us, and goes whole; keys still come.
        s->send("\x1b[<66;7;7M");
        s->send("y");
        ASSERT_TRUE(wait_keys(*s, "120 109 121 "));
        EXPECT_EQ(s->row_text(23).substr(0, 14), "State: 2 2 0 1");

        s->send("m");
        ASSERT_TRUE(wait_keys(*s, "120 109 121 109 "));
        const auto off = s->output().rfind("\x1b[?1000l");
        ASSERT_NE(off, std::string::npos);
        s->send("\x1b");
        EXPECT_EQ(s->wait_exit().code, 0);
    }
}

TEST(TerminalSize, ASmallTerminalIsAskedToGrowAndShowsANoticeMeanwhile) {
    auto s = start_demo("xterm-256color", {}, 24, 80);
    ASSERT_TRUE(
        s->wait_for_text("Pelverin needs a terminal of at least 80 x 25; this one is 80 x 24."))
        << s->screen_text();
    ASSERT_TRUE(s->wait_for_text("Press q, Esc or Ctrl-C to end the program."))
        << s->screen_text();
    EXPECT_NE(s->screen_text().find(
                  "Make the window larger (or its font smaller) and the screen appears."),
              std::string::npos)
        << s->screen_text();
    EXPECT_NE(s->output().find("\x1b[8;25;80t"), std::string::npos);
    s->send("a");  // ignored while the notice shows
    s->pump(PtySession::Ms(300));
    s->resize(25, 80);
    ASSERT_TRUE(s->wait_for_text("Keys:")) << s->screen_text();
    EXPECT_EQ(s->screen_text().find("needs a terminal"), std::string::npos);
    s->send("z");
    ASSERT_TRUE(wait_keys(*s, "122 ")) << s->row_text(21);
    // Shrinking again brings the notice back; growing, the whole frame.
    s->resize(20, 70);
    ASSERT_TRUE(s->wait_for_text("this one is 70 x 20.")) << s->screen_text();
    s->resize(30, 100);
    ASSERT_TRUE(s->wait_for_text("Keys:")) << s->screen_text();
    s->pump();
    EXPECT_EQ(s->text(2, 5, 3), "╔══");
    EXPECT_EQ(s->row_text(21).substr(0, 10), "Keys: 122 ");
    s->send("\x1b");
    EXPECT_EQ(s->wait_exit().code, 0);
}

TEST(TerminalLooksWithout, ColourShowsMonochromeAttributes) {
    // NO_COLOR on a colour terminal, and a terminal without colours.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"xterm-256color", {"NO_COLOR=1"}},
        {"xterm-mono", {}},
    };
    for (const auto& [term, env] : cases) {
        SCOPED_TRACE(term);
        auto s = start_demo(term, env);
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        auto title = s->cell(0, 30);  // bright white on blue
        EXPECT_EQ(title.fg, -1);
        EXPECT_EQ(title.bg, -1);
        EXPECT_TRUE(title.reverse);
        EXPECT_TRUE(title.bold);
        EXPECT_FALSE(s->cell(4, 7).reverse);  // red on black: plain
        EXPECT_EQ(s->cell(4, 7).fg, -1);
        EXPECT_TRUE(s->cell(12, 7).reverse);  // black on white
        EXPECT_EQ(s->text(12, 7, 5), "Black");
        s->send("\x1b");
        EXPECT_EQ(s->wait_exit().code, 0);
    }
}

TEST(TerminalLooksWithout, ANonUnicodeLocaleDrawsWithTheLineDrawingSet) {
    auto s = start_demo("xterm-256color", {"LC_ALL=C"});
    ASSERT_TRUE(s->wait_for_text("Keys:"));
    s->pump();
    EXPECT_EQ(s->text(2, 5, 3), "┌──");  // double lines shown single
    EXPECT_EQ(s->cell(5, 5).text, "│");
    EXPECT_EQ(s->text(10, 5, 2), "┌─");
    EXPECT_EQ(s->cell(14, 40).text, "┘");
    EXPECT_EQ(s->cell(4, 7).fg, 1);
    s->send("\x1b");
    EXPECT_EQ(s->wait_exit().code, 0);
}

TEST(TerminalRestore, SigtermEndsTheWaitAndRestoresTheTerminal) {
    auto s = start_demo("xterm-256color");
    ASSERT_TRUE(s->wait_for_text("Keys:"));
    s->pump();
    ASSERT_TRUE(s->alt_screen());
    s->signal(SIGTERM);
    auto st = s->wait_exit();
    EXPECT_TRUE(st.exited);
    EXPECT_EQ(st.code, 128 + SIGTERM);
    EXPECT_FALSE(s->alt_screen());
    EXPECT_TRUE(s->cursor_visible());
}

// Ctrl-C is the interrupt, as a cooked terminal makes it, not PgDn's code 3;
// where SIGINT was ignored at the start it stays so, and Ctrl-C is no key.
TEST(TerminalRestore, CtrlCEndsTheWaitAsSigintUnlessThatIsIgnored) {
    {
        auto s = start_demo("xterm-256color");
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        s->send("x\x03");
        auto st = s->wait_exit();
        EXPECT_TRUE(st.exited);
        EXPECT_EQ(st.code, 128 + SIGINT);
        EXPECT_FALSE(s->alt_screen());
        EXPECT_TRUE(s->cursor_visible());
    }
    {
        auto old_int = std::signal(SIGINT, SIG_IGN);
        auto s = start_demo("xterm-256color");
        std::signal(SIGINT, old_int);
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        s->send("\x03x");
        ASSERT_TRUE(wait_keys(*s, "120 ")) << s->row_text(21);
        s->send("\x1b");
        EXPECT_EQ(s->wait_exit().code, 0);
    }
}

TEST(TerminalRestore, ACrashRestoresTheTerminalAndStillDies) {
    auto s = start_demo("xterm-256color", {}, 25, 80, {"--crash"});
    ASSERT_TRUE(s->wait_for_text("Keys:"));
    s->pump();
    s->send("\x1b[?1000h");  // noise for the program: ignored as unknown keys
    s->send("!");
    auto st = s->wait_exit();
    // Killed by SIGSEGV; under a sanitizer, its report and a failing exit code.
    EXPECT_TRUE(st.signal == SIGSEGV || (st.exited && st.code != 0))
        << "exited " << st.exited << " code " << st.code << " signal " << st.signal;
    EXPECT_FALSE(s->alt_screen());
    EXPECT_TRUE(s->cursor_visible());
    EXPECT_NE(s->output().find("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalRestore, WithoutATerminalTheProgramSaysSoAndExits2) {
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::execl(TERMINAL_DEMO_BINARY, TERMINAL_DEMO_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
        message.append(buf, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(message, "terminal_demo: standard input and output must be a terminal\n");
}

}  // namespace

namespace {

// ESCDELAY, when set, is how long a lone ESC waits for the rest of a sequence: with
// a long delay, an arrow key whose bytes come apart still reads as the arrow;
// with the program's own short delay the ESC stands alone.
TEST(EscapeDelay, TheEnvironmentSettingOverridesTheShortDefault) {
    {
        auto s = start_demo("xterm-256color", {"ESCDELAY=1500"});
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        s->send("\x1b");
        s->pump(std::chrono::milliseconds(300));
        s->send("[B");
        ASSERT_TRUE(wait_keys(*s, "24 ")) << s->row_text(21);
        s->send("\x1b");
        s->wait_exit();
    }
    {
        auto s = start_demo("xterm-256color");
        ASSERT_TRUE(s->wait_for_text("Keys:"));
        s->pump();
        s->send("\x1b");
        // The demo ends on Esc: the ESC was taken alone.
        EXPECT_EQ(s->wait_exit().code, 0);
    }
}

}  // namespace
