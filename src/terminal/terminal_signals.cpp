#include "terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/descriptor.h"
#include "terminal/terminal_console.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "terminal/curses_calls.h"

namespace terminal {

namespace {

// What a signal handler may touch: plain data, set up before the handlers.
volatile sig_atomic_t g_active = 0;  // curses owns the terminal
volatile sig_atomic_t g_close_signal = 0;
volatile sig_atomic_t g_suspend_requested = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;
struct termios g_saved_termios;
bool g_have_termios = false;
char g_restore_seq[512];
std::size_t g_restore_len = 0;
// Where the last screen presented had its cursor. A terminal without an
// alternate screen keeps the program's last screen, so the cursor is put back
// there when curses ends (curses leaves it on the bottom row).
bool g_alt_screen = false;
int g_cursor_row = -1, g_cursor_col = -1;

constexpr int kCloseSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The other signals whose default action ends the process (the real-time
// signals too, added at run time): the terminal is put back before they do.
constexpr int kEndingSignals[] = {SIGQUIT, SIGTRAP, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// Taken only where the action was the default one, so putting it back is
// setting the default again: no old action needs keeping.
bool g_ending_installed[NSIG] = {};
struct sigaction g_old_close[std::size(kCloseSignals)];
struct sigaction g_old_crash[std::size(kCrashSignals)];
struct sigaction g_old_tstp, g_old_cont, g_old_winch;
bool g_handlers_installed = false;
bool g_job_control = true;  // SIGTSTP was not ignored when we started

void on_close_signal(int sig) {
    g_close_signal = sig;
}
void on_tstp(int) {
    g_suspend_requested = 1;
}
void on_cont(int) {
    g_continued = 1;
}
void on_winch(int) {
    g_resized = 1;
}

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, old);
}

void on_crash(int sig) {
    if (g_active) {
        // One write: nothing here may allocate or take a lock.
        ssize_t ignored = ::write(STDOUT_FILENO, g_restore_seq, g_restore_len);
        (void)ignored;
        if (g_have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
        g_active = 0;
    }
    // Hand the signal on to whoever had it before (the default action, or a
    // sanitizer's report), so the process still dies of it.
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) ::sigaction(sig, &g_old_crash[i], nullptr);
    if (sig > 0 && sig < NSIG && g_ending_installed[sig]) set_handler(sig, SIG_DFL, 0, nullptr);
    ::raise(sig);
}

// A capability added to the restore sequence.
void add_capability(const char* name) {
    char* cap = terminal::curses().tigetstr(const_cast<char*>(name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
    for (char c : terminal::without_padding(cap))
        if (g_restore_len + 1 < sizeof g_restore_seq) g_restore_seq[g_restore_len++] = c;
}

bool has_capability(const char* name) {
    const char* cap = terminal::curses().tigetstr(const_cast<char*>(name));
    return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap != '\0';
}

void build_restore_sequence() {
    g_restore_len = 0;
    add_capability("sgr0");
    add_capability("rmkx");
    add_capability("cnorm");
    add_capability("rmcup");
    for (char c : terminal::kMouseOff)
        if (g_restore_len + 1 < sizeof g_restore_seq) g_restore_seq[g_restore_len++] = c;
}

void at_exit_restore() {
    restore_terminal();
}

}  // namespace

void restore_terminal() {
    if (!g_active) return;
    g_active = 0;
    terminal::curses().endwin();
    if (!g_alt_screen && g_cursor_row >= 0) {
        const char* cup = terminal::curses().tigetstr(const_cast<char*>("cup"));
        if (cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
            const char* to = terminal::curses().tiparm(cup, g_cursor_row, g_cursor_col);
            if (to != nullptr) terminal::write_to_terminal(terminal::without_padding(to));
        }
    }
    terminal::write_to_terminal(terminal::kMouseOff);
    if (g_have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
}

void write_to_terminal(std::string_view bytes) {
    (void)platform::write_all(STDOUT_FILENO, bytes);
}

std::string without_padding(const char* cap) {
    std::string out;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

void install_signal_handlers() {
    g_have_termios = ::tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
    g_close_signal = 0;
    g_suspend_requested = 0;
    g_continued = 0;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
        ::sigaction(kCloseSignals[i], nullptr, &g_old_close[i]);
        // An ignored SIGHUP (nohup) or SIGINT stays ignored.
        if (g_old_close[i].sa_handler == SIG_IGN) continue;
        set_handler(kCloseSignals[i], on_close_signal, 0, nullptr);
    }
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        set_handler(kCrashSignals[i], on_crash, SA_NODEFER, &g_old_crash[i]);
    auto ending = [](int sig) {
        // A signal ignored when we started (nohup, a parent's choice) stays
        // ignored, and one the process already handles is left to its handler.
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
        set_handler(sig, on_crash, SA_NODEFER, nullptr);
        g_ending_installed[sig] = true;
    };
    for (int sig : kEndingSignals) ending(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) ending(sig);
    ::sigaction(SIGTSTP, nullptr, &g_old_tstp);
    g_job_control = g_old_tstp.sa_handler != SIG_IGN;
    // Installed before curses starts, so that curses keeps its own handlers for
    // these signals out of the way.
    if (g_job_control) set_handler(SIGTSTP, on_tstp, 0, nullptr);
    set_handler(SIGCONT, on_cont, 0, &g_old_cont);
    // Ours, not curses' own: the console reads its input itself, so a resize is
    // served where it waits for input.
    set_handler(SIGWINCH, on_winch, 0, &g_old_winch);
    g_handlers_installed = true;
}

void uninstall_signal_handlers() {
    if (!g_handlers_installed) return;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i)
        ::sigaction(kCloseSignals[i], &g_old_close[i], nullptr);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &g_old_crash[i], nullptr);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (g_ending_installed[sig]) set_handler(sig, SIG_DFL, 0, nullptr);
        g_ending_installed[sig] = false;
    }
    ::sigaction(SIGTSTP, &g_old_tstp, nullptr);
    ::sigaction(SIGCONT, &g_old_cont, nullptr);
    ::sigaction(SIGWINCH, &g_old_winch, nullptr);
    g_handlers_installed = false;
}

void hold_terminal() {
    build_restore_sequence();
    g_alt_screen = has_capability("smcup");
    g_cursor_row = g_cursor_col = -1;
    g_active = 1;
    static bool exit_hook = false;
    if (!exit_hook) exit_hook = std::atexit(at_exit_restore) == 0;
}

bool terminal_held() {
    return g_active != 0;
}

void hold_terminal_again() {
    g_active = 1;
}

void note_cursor(int row, int col) {
    g_cursor_row = row;
    g_cursor_col = col;
}

int close_signal() {
    return g_close_signal;
}

bool take_suspend_request() {
    if (!g_suspend_requested) return false;
    g_suspend_requested = 0;
    return true;
}

bool take_continued() {
    if (!g_continued) return false;
    g_continued = 0;
    return true;
}

bool take_resize() {
    if (!g_resized) return false;
    g_resized = 0;
    return true;
}

bool resize_pending() {
    return g_resized != 0;
}

bool job_control() {
    return g_job_control;
}

void stop_for_job_control() {
    set_handler(SIGTSTP, SIG_DFL, 0, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::kill(0, SIGTSTP);
    // Running again.
    set_handler(SIGTSTP, on_tstp, 0, nullptr);
    g_continued = 0;
    g_suspend_requested = 0;
}

}  // namespace terminal
