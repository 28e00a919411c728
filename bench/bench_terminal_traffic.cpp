// Terminal traffic of the real program: it runs in a pseudo-terminal of 80 x 25
// (TERM=xterm-256color, UTF-8), and for the first frame, one key that changes a
// few cells and one key that changes the whole screen this reports the bytes
// written to the terminal and the time until the output settles, then the
// program's peak memory.
//
//   bench_terminal_traffic [BINARY]
//
// BINARY defaults to $PELVERIN_BINARY, else the pelverin built next to this
// benchmark (../pelverin). For pelverin the few-cells key is Down at the main
// menu (the bar moves) and the whole-screen key Enter on the first item; for any
// other program (the terminal layer's demo) they are "x" and "f"; $BENCH_SMALL_KEY,
// $BENCH_FULL_KEY and $BENCH_BACK_KEY (sent unmeasured between the two; Up for
// pelverin) override them.
//
// For pelverin it then sweeps the mouse across the main menu (23,055 bytes of
// motion reports in one write, as a fast hand sends them) with a Down after it,
// and measures until the bar has moved: the program reads the reports in
// blocks, so this costs about what one key does.
//
// For pelverin it goes on to the loan comparison table: from the main menu it
// fills the form (50000 by 10000, 10 % by 0.5, 360 periods) and measures the
// Enter that ends the form and shows the result panel, then opens the table
// viewer and measures one Down in it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "default_binary.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
    std::size_t bytes = 0;
    double settle_ms = 0;  // from the key to the last byte before the output fell quiet
    bool settled = false;
};

class Pty {
  public:
    explicit Pty(const std::string& binary) {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        pid_ = ::forkpty(&fd_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LC_ALL", "C.UTF-8", 1);
            ::unsetenv("NO_COLOR");
            ::unsetenv("ESCDELAY");
            ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    bool ok() const { return pid_ > 0; }

    void send(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads until no output came for `idle_ms`, or `limit_ms` passed.
    Step settle(Clock::time_point since, int idle_ms = 300, int limit_ms = 5000) {
        Step step;
        auto last = since;
        for (;;) {
            const auto now = Clock::now();
            if (now - since > std::chrono::milliseconds(limit_ms)) break;
            const auto quiet =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
            if (step.bytes > 0 && quiet >= idle_ms) {
                step.settled = true;
                break;
            }
            if (step.bytes == 0 && quiet >= limit_ms) break;
            struct pollfd pfd {
                fd_, POLLIN, 0
            };
            if (::poll(&pfd, 1, 10) <= 0) continue;
            char buf[16384];
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            step.bytes += static_cast<std::size_t>(n);
            last = Clock::now();
        }
        step.settle_ms = std::chrono::duration<double, std::milli>(last - since).count();
        return step;
    }

    // Esc until the program ends (a few screens deep at most), then SIGTERM.
    struct rusage finish(int& status) {
        struct rusage ru {};
        for (int i = 0; i < 20; ++i) {
            if (::wait4(pid_, &status, WNOHANG, &ru) == pid_) return ru;
            if (i < 8) send("\x1b");
            if (i == 12) ::kill(pid_, SIGTERM);
            if (i == 18) ::kill(pid_, SIGKILL);
            settle(Clock::now(), 150, 600);
        }
        ::wait4(pid_, &status, 0, &ru);
        return ru;
    }

  private:
    int fd_ = -1;
    pid_t pid_ = -1;
};

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// Motion reports (no button) across the screen, row by row, to `bytes` bytes.
std::string mouse_sweep(std::size_t bytes) {
    std::string out;
    for (int row = 1; out.size() < bytes; row = row % 25 + 1)
        for (int col = 1; col <= 80 && out.size() < bytes; ++col)
            out += "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
    return out;
}

void report(const char* what, const Step& s) {
    std::printf("%-28s %8zu %10.1f%s\n", what, s.bytes, s.settle_ms,
                s.settled ? "" : "  (did not settle)");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : default_binary(argv[0]);
    if (::access(binary.c_str(), X_OK) != 0) {
        std::fprintf(
            stderr,
            "bench_terminal_traffic: no program at %s (give its path or set PELVERIN_BINARY)\n",
            binary.c_str());
        return 1;
    }
    const bool pelverin =
        binary.size() >= 8 && binary.compare(binary.size() - 8, 8, "pelverin") == 0;
    const std::string small_key = env_or("BENCH_SMALL_KEY", pelverin ? "\x1b[B" : "x");
    const std::string full_key = env_or("BENCH_FULL_KEY", pelverin ? "\r" : "f");
    // Between the two: back to the first item (not measured).
    const std::string back_key = env_or("BENCH_BACK_KEY", pelverin ? "\x1b[A" : "");

    Pty pty(binary);
    if (!pty.ok()) {
        std::perror("forkpty");
        return 1;
    }
    const Step first = pty.settle(Clock::now());
    auto t = Clock::now();
    pty.send(small_key);
    const Step small = pty.settle(t);
    if (!back_key.empty()) {
        pty.send(back_key);
        pty.settle(Clock::now(), 300, 3000);
    }
    t = Clock::now();
    pty.send(full_key);
    const Step full = pty.settle(t);
    Step panel, viewer_move, sweep;
    if (pelverin) {
        auto unmeasured = [&pty](const std::string& keys) {
            pty.send(keys);
            pty.settle(Clock::now(), 300, 3000);
        };
        unmeasured("\x1b");  // back to the main menu
        t = Clock::now();
        pty.send(mouse_sweep(23055) + "\x1b[B");
        sweep = pty.settle(t);
        unmeasured("\x1b[A");          // the bar back on the first item
        unmeasured("\x1b[B\x1b[B\r");  // "Loan Comparison Table"
        unmeasured("50000\r10000\r10\r0.5\r360");
        t = Clock::now();
        pty.send("\r");
        panel = pty.settle(t);
        unmeasured("\r");  // "View Table"
        t = Clock::now();
        pty.send("\x1b[B");
        viewer_move = pty.settle(t);
    }
    int status = 0;
    const struct rusage ru = pty.finish(status);

    std::printf("terminal traffic of %s (TERM=xterm-256color, 80 x 25)\n", binary.c_str());
    std::printf("%-28s %8s %10s\n", "step", "bytes", "settle ms");
    report("first frame", first);
    report(pelverin ? "Down at the main menu" : "a few cells (x)", small);
    report(pelverin ? "Enter on the first item" : "whole screen (f)", full);
    if (pelverin) {
        report("mouse sweep, then Down", sweep);
        report("comparison result panel", panel);
        report("Down in the table viewer", viewer_move);
    }
    std::printf("%-28s %8ld KiB\n", "peak memory (ru_maxrss)", ru.ru_maxrss);
    if (WIFEXITED(status))
        std::printf("%-28s %8d\n", "exit status", WEXITSTATUS(status));
    else
        std::printf("%-28s %8s %d\n", "ended by signal", "", WTERMSIG(status));
    return first.bytes > 0 ? 0 : 1;
}
