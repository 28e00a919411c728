// The real program inside tmux, as many users run it: tmux sits between the
// program and the terminal, with a terminal type of its own (tmux-256color),
// and passes keys and the mouse through in the encoding the program asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/main_menu_layout.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PtyOptions;
using testing_support::PtySession;

// A tmux server of the test's own (its socket in the test's folder), its status
// line off so the program has the whole 80 x 25, the mouse on as users set it.
class Tmux {
  public:
    Tmux() : dir_("pelverin-tmux") {
        std::ofstream(dir_.path() / "tmux.conf") << "set -g status off\n"
                                                    "set -g mouse on\n"
                                                    "set -g escape-time 10\n"
                                                    "set -g default-terminal tmux-256color\n";
    }
    ~Tmux() {
        // The server ends with its last window; this only makes sure.
        const std::string kill = "tmux -S '" + socket() + "' kill-server >/dev/null 2>&1";
        [[maybe_unused]] const int ignored = std::system(kill.c_str());
    }

    std::unique_ptr<PtySession> start() {
        PtyOptions opts;
        opts.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "TMUX", "TMUX_PANE",
                    "TMUX_TMPDIR=" + dir_.path().string()};
        const fs::path here = fs::current_path();
        fs::current_path(dir_.path());
        auto s = std::make_unique<PtySession>(
            "/usr/bin/tmux",
            std::vector<std::string>{"-S", socket(), "-f", (dir_.path() / "tmux.conf").string(),
                                     "new-session", "env", "ESCDELAY=25",
                                     PELVERIN_BINARY},
            opts);
        fs::current_path(here);
        return s;
    }

  private:
    std::string socket() const { return (dir_.path() / "socket").string(); }
    testing_support::TempDir dir_;
};

using testing_support::main_menu;

int bar_row(const PtySession& s) {
    for (int r : main_menu().rows())
        if (s.cell(r, main_menu().col).bg == 1) return r;  // the bar is white on red
    return -1;
}

std::string sgr(int button, int row, int col, bool press) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (press ? "M" : "m");
}

TEST(Tmux, KeysAndTheMousePassThroughTmuxToTheProgram) {
    ASSERT_TRUE(fs::exists("/usr/bin/tmux")) << "tmux is among the test packages";
    Tmux tmux;
    auto s = tmux.start();
    ASSERT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    s->pump();
    EXPECT_EQ(bar_row(*s), main_menu().row(1)) << s->screen_text();

    // Keys: Down moves the bar.
    s->send("\x1b[B");
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == main_menu().row(2); }))
        << s->screen_text();

    // The mouse, as the terminal reports it to tmux: a click on the comparison
    // item chooses it.
    const int comparison = main_menu().row_of("L_COMP");
    s->send(sgr(0, comparison, 30, true) + sgr(0, comparison, 30, false));
    ASSERT_TRUE(s->wait_for_text("Interest Rate Range")) << s->screen_text();

    // A right click is Esc: back on the menu, the bar on the item chosen. tmux
    // takes a second press within its double-click time (300 ms) as a double
    // click of its own, so the second click comes later, as a person's would.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    s->send(sgr(2, 12, 40, true) + sgr(2, 12, 40, false));
    ASSERT_TRUE(s->pump_until([&] { return bar_row(*s) == comparison; })) << s->screen_text();
    s->send("\x1b");
    const auto status = s->wait_exit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
}

}  // namespace
