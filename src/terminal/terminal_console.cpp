#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "screen/cp437.h"
#include "screen/keys.h"
#include "terminal/acs_fallback.h"
#include "terminal/byte_source.h"
#include "terminal/cell_style.h"
#include "terminal/input_reader.h"
#include "terminal/key_decode.h"
#include "terminal/terminal_type.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "terminal/curses_wide.h"

namespace screen {

namespace {

using terminal::acs_letter;
using terminal::cell_style;
using terminal::decode_curses_key;
using terminal::kInterruptRequest;
using terminal::kSuspendRequest;
using terminal::TerminalInput;

// A key wait blocks in slices of this length, so that a signal that lands just
// before the read is seen soon all the same.
constexpr int kSliceMs = 250;
constexpr int kDefaultEscDelayMs = 25;

// What a signal handler may touch: plain data, set up before the handlers.
SCREEN* g_screen = nullptr;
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

constexpr std::string_view kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// The bytes of one mouse report arrive together; this long for the rest of one.
constexpr int kMouseRestMs = 50;

void write_all(const char* data, std::size_t len) {
    while (len > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, len);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        len -= static_cast<std::size_t>(n);
    }
}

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

void install_handlers() {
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
    // served where it waits for input (see next_event).
    set_handler(SIGWINCH, on_winch, 0, &g_old_winch);
    g_handlers_installed = true;
}

void uninstall_handlers() {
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

// A terminfo string without its padding ($<5>): the terminal needs none.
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

// A capability added to the restore sequence.
void add_capability(const char* name) {
    char* cap = ::tigetstr(const_cast<char*>(name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
    for (char c : without_padding(cap))
        if (g_restore_len + 1 < sizeof g_restore_seq) g_restore_seq[g_restore_len++] = c;
}

bool has_capability(const char* name) {
    const char* cap = ::tigetstr(const_cast<char*>(name));
    return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap != '\0';
}

void build_restore_sequence() {
    g_restore_len = 0;
    add_capability("sgr0");
    add_capability("rmkx");
    add_capability("cnorm");
    add_capability("rmcup");
    for (char c : kMouseOff)
        if (g_restore_len + 1 < sizeof g_restore_seq) g_restore_seq[g_restore_len++] = c;
}

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// An xterm-like terminal can be asked to grow; the Linux console cannot.
void ask_for_full_size() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    if (ws.ws_row >= kRows && ws.ws_col >= kCols) return;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strncmp(term, "linux", 5) == 0) return;
    std::string req = "\x1b[8;" + std::to_string(std::max<int>(ws.ws_row, kRows)) + ";" +
                      std::to_string(std::max<int>(ws.ws_col, kCols)) + "t";
    write_all(req.data(), req.size());
}

// The keys of the terminal's terminfo entry that mean something here, as curses'
// keypad mode would read them.
std::vector<terminal::TerminalKey> terminfo_keys() {
    // The names held in the table itself: a table of pointers would be one
    // more page the loader writes at every start.
    struct Cap {
        char name[6];
        int code;
    };
    static constexpr Cap caps[] = {
        {"kcuu1", KEY_UP},    {"kcud1", KEY_DOWN},  {"kcub1", KEY_LEFT},   {"kcuf1", KEY_RIGHT},
        {"khome", KEY_HOME},  {"kend", KEY_END},    {"kpp", KEY_PPAGE},    {"knp", KEY_NPAGE},
        {"kich1", KEY_IC},    {"kdch1", KEY_DC},    {"kbs", KEY_BACKSPACE}, {"kent", KEY_ENTER},
        {"kcbt", KEY_BTAB},   {"ka1", KEY_A1},      {"ka3", KEY_A3},       {"kc1", KEY_C1},
        {"kc3", KEY_C3},      {"kfnd", KEY_FIND},   {"kslt", KEY_SELECT},  {"kll", KEY_LL},
        {"kf1", KEY_F(1)},    {"kf2", KEY_F(2)},    {"kf3", KEY_F(3)},     {"kf4", KEY_F(4)},
        {"kf5", KEY_F(5)},    {"kf6", KEY_F(6)},    {"kf7", KEY_F(7)},     {"kf8", KEY_F(8)},
        {"kf9", KEY_F(9)},    {"kf10", KEY_F(10)},  {"kf11", KEY_F(11)},   {"kf12", KEY_F(12)},
    };
    std::vector<terminal::TerminalKey> keys;
    for (const Cap& cap : caps) {
        const char* bytes = ::tigetstr(const_cast<char*>(cap.name));
        if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1) || *bytes == '\0') continue;
        const int key = decode_curses_key(cap.code);
        if (key != 0) keys.push_back({bytes, key});
    }
    return keys;
}

void at_exit_restore() {
    restore_terminal();
}

}  // namespace

void restore_terminal() {
    if (!g_active) return;
    g_active = 0;
    ::endwin();
    if (!g_alt_screen && g_cursor_row >= 0) {
        const char* cup = ::tigetstr(const_cast<char*>("cup"));
        if (cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
            const char* to = ::tiparm(cup, g_cursor_row, g_cursor_col);
            if (to != nullptr) {
                const std::string bytes = without_padding(to);
                write_all(bytes.data(), bytes.size());
            }
        }
    }
    write_all(kMouseOff.data(), kMouseOff.size());
    if (g_have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
}

std::unique_ptr<TerminalConsole> TerminalConsole::open(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    if (g_screen != nullptr) {
        error = "the terminal is already open";
        return nullptr;
    }
    std::unique_ptr<TerminalConsole> console(new TerminalConsole);
    if (!console->start(error)) return nullptr;
    return console;
}

bool TerminalConsole::start(std::string& error) {
    error = terminal::terminal_type_problem();
    if (!error.empty()) return false;
    // The user's character set, for curses' wide characters; the numbers stay
    // the program's own, with a decimal point whatever the locale's custom, so
    // that every printf and strtod of the screens reads and writes them alike.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    g_have_termios = ::tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
    g_close_signal = 0;
    g_suspend_requested = 0;
    g_continued = 0;
    install_handlers();
    ask_for_full_size();

    g_screen = ::newterm(nullptr, stdout, stdin);
    if (g_screen == nullptr) {
        const char* term = std::getenv("TERM");
        error = std::string("cannot drive a terminal of type \"") + (term ? term : "") + "\"";
        uninstall_handlers();
        return false;
    }
    ::set_term(g_screen);
    g_active = 1;
    static bool exit_hook = false;
    if (!exit_hook) exit_hook = std::atexit(at_exit_restore) == 0;

    if (!env_set("ESCDELAY")) ::set_escdelay(kDefaultEscDelayMs);
    ::raw();
    ::noecho();
    ::nonl();
    ::keypad(stdscr, TRUE);
    ::intrflush(stdscr, FALSE);
    ::leaveok(stdscr, FALSE);
    ::scrollok(stdscr, FALSE);
    // The input is read here, in blocks, not by curses, which reads a byte at a
    // time: keypad mode stays on for what it tells the terminal (smkx).
    source_ = std::make_unique<terminal::FdByteSource>(STDIN_FILENO);
    reader_ = std::make_unique<terminal::InputReader>(*source_, ::get_escdelay(), kMouseRestMs);
    reader_->add_keys(terminfo_keys());
    // Nor does curses look at the input between the lines of an update (its
    // typeahead check, a poll each time): what has arrived is read in blocks, so
    // there is rarely any to wait for, and a frame is always sent whole.
    ::typeahead(-1);
    // Ours in place of curses' own mouse handling, which reads only one encoding.
    char* kmous = ::tigetstr(const_cast<char*>("kmous"));
    has_mouse_ = kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && *kmous != '\0';

    colour_ = ::has_colors() && !env_set("NO_COLOR");
    if (colour_) {
        ::start_color();
        colours_ = COLORS >= 16 ? 16 : 8;
    }
    build_restore_sequence();
    g_alt_screen = has_capability("smcup");
    g_cursor_row = g_cursor_col = -1;
    ::erase();
    ::refresh();
    if (too_small()) show_notice();
    return true;
}

TerminalConsole::~TerminalConsole() {
    restore_terminal();
    if (g_screen != nullptr) {
        ::delscreen(g_screen);
        g_screen = nullptr;
    }
    uninstall_handlers();
}

bool TerminalConsole::too_small() const {
    return LINES < kRows || COLS < kCols;
}

void TerminalConsole::show_notice() {
    const std::string paragraphs[] = {
        "Pelverin needs a terminal of at least 80 x 25; this one is " + std::to_string(COLS) +
            " x " + std::to_string(LINES) + ".",
        "Make the window larger (or its font smaller) and the screen appears.",
        "Press q, Esc or Ctrl-C to end the program.",
    };
    // Each broken into lines at blanks, so that a narrow terminal shows it
    // whole; a blank line between them where the terminal has the rows.
    std::vector<std::string> lines;
    const std::size_t width = static_cast<std::size_t>(std::max(COLS, 1));
    const std::size_t gap = LINES >= 7 ? 1 : 0;
    for (const std::string& text : paragraphs) {
        if (!lines.empty()) lines.insert(lines.end(), gap, std::string());
        std::string line;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t next = text.find(' ', pos);
            std::string word =
                text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            pos = next == std::string::npos ? text.size() : next + 1;
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        if (!line.empty()) lines.push_back(line);
    }
    ::attrset(A_NORMAL);
    ::erase();
    int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int len = static_cast<int>(std::min(lines[i].size(), width));
        mvaddnstr(top + static_cast<int>(i), std::max(0, (COLS - len) / 2), lines[i].c_str(), len);
    }
    ::curs_set(0);
    ::clearok(curscr, TRUE);
    ::refresh();
    drawn_ = false;
}

int TerminalConsole::colour_pair(int fg, int bg) {
    auto key = std::make_pair(fg, bg);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (next_pair_ >= COLOR_PAIRS) return 0;
    ::init_pair(static_cast<short>(next_pair_), static_cast<short>(fg), static_cast<short>(bg));
    pairs_.emplace(key, next_pair_);
    return next_pair_++;
}

void TerminalConsole::draw_cell(int row, int col, const Cell& cell) {
    const auto style = cell_style(cell.attr, colour_ ? colours_ : 0);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.underline) attrs |= A_UNDERLINE;
    const int pair = colour_ ? colour_pair(style.fg, style.bg) : 0;
    const std::uint8_t byte = style.hidden ? ' ' : cell.ch;

    wchar_t wide[2] = {L' ', L'\0'};
    if (byte >= 0x20 && byte < 0x7F) {
        wide[0] = static_cast<wchar_t>(byte);
    } else if (utf8_) {
        wide[0] = static_cast<wchar_t>(cp437_to_unicode(byte));
    } else if (char letter = acs_letter(byte); letter != 0) {
        mvaddch(row, col, NCURSES_ACS(letter) | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
    } else {
        // Whatever this locale's character set can show, else a question mark.
        wchar_t w = static_cast<wchar_t>(cp437_to_unicode(byte));
        char buf[MB_LEN_MAX];
        std::mbstate_t state{};
        wide[0] = byte == 0                                                      ? L' '
                  : std::wcrtomb(buf, w, &state) == static_cast<std::size_t>(-1) ? L'?'
                                                                                 : w;
    }
    if (wide[0] == L'\0') wide[0] = L' ';
    cchar_t cc;
    ::setcchar(&cc, wide, attrs, static_cast<short>(pair), nullptr);
    mvadd_wch(row, col, &cc);
}

void TerminalConsole::present(const Screen& screen) {
    wanted_ = screen;
    have_frame_ = true;
    if (!g_active) {
        // restore_terminal() ran and the program goes on drawing: take the
        // terminal back.
        ::reset_prog_mode();
        g_active = 1;
        ::clearok(curscr, TRUE);
        drawn_ = false;
        send_mouse_mode();
    }
    if (too_small()) {
        show_notice();
        return;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (!drawn_ || !(shown_.at(r, c) == screen.at(r, c))) draw_cell(r, c, screen.at(r, c));
    switch (screen.cursor_shape()) {
        case CursorShape::None:
            ::curs_set(0);
            break;
        case CursorShape::Normal:
            ::curs_set(1);
            break;
        case CursorShape::Insert:
            ::curs_set(2);
            break;
    }
    ::move(screen.cursor_row(), screen.cursor_col());
    ::wnoutrefresh(stdscr);
    ::doupdate();
    g_cursor_row = screen.cursor_row();
    g_cursor_col = screen.cursor_col();
    shown_ = screen;
    drawn_ = true;
}

void TerminalConsole::redraw_all() {
    drawn_ = false;
    ::clearok(curscr, TRUE);
    if (too_small()) {
        show_notice();
    } else if (have_frame_) {
        present(wanted_);
    } else {
        ::erase();
        ::refresh();
    }
}

void TerminalConsole::suspend() {
    if (!g_job_control) return;
    ::endwin();
    write_all(kMouseOff.data(), kMouseOff.size());
    set_handler(SIGTSTP, SIG_DFL, 0, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    // The whole process group stops, as at Ctrl-Z in a cooked terminal, so that a
    // parent (make, a script) stops with us and the shell takes the terminal.
    ::kill(0, SIGTSTP);
    // Running again.
    set_handler(SIGTSTP, on_tstp, 0, nullptr);
    g_continued = 0;
    g_suspend_requested = 0;
    ::reset_prog_mode();
    send_mouse_mode();
    redraw_all();
}

void TerminalConsole::check_signals() {
    if (g_close_signal != 0) {
        const int sig = g_close_signal;
        restore_terminal();
        throw TerminalClosed(sig);
    }
    if (g_suspend_requested) {
        g_suspend_requested = 0;
        suspend();
    }
    if (g_continued) {
        // Stopped and continued from outside (SIGSTOP): someone else may have
        // used the terminal meanwhile.
        g_continued = 0;
        ::reset_prog_mode();
        send_mouse_mode();
        redraw_all();
    }
}

void TerminalConsole::resize() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        ::resizeterm(ws.ws_row, ws.ws_col);
    redraw_all();
}

InputEvent TerminalConsole::next_event(bool wait) {
    for (;;) {
        check_signals();
        if (g_resized) {
            g_resized = 0;
            resize();
        }
        const TerminalInput in = reader_->next(wait ? kSliceMs : 0);
        switch (in.kind) {
            case TerminalInput::Kind::None:
                // Nothing yet, or a signal ended the wait: seen at the top.
                if (!wait && !g_resized) {
                    check_signals();
                    return {};
                }
                continue;
            case TerminalInput::Kind::Closed:
                // The terminal's other end was closed.
                restore_terminal();
                throw TerminalClosed(SIGHUP);
            case TerminalInput::Kind::Mouse:
                if (!reporting_ || too_small()) continue;
                apply(mouse_, in.mouse);
                return {.key = 0, .mouse = in.mouse};
            case TerminalInput::Kind::Key:
                break;
        }
        if (in.key == kSuspendRequest) {
            suspend();
            continue;
        }
        if (in.key == kInterruptRequest) {
            // What the terminal's own line discipline would do with it: the
            // handler takes it, and the next pass ends the wait.
            ::raise(SIGINT);
            continue;
        }
        if (too_small()) {
            if (in.key == 'q' || in.key == 'Q' || in.key == key::Esc) {
                restore_terminal();
                throw TerminalClosed(0);
            }
            continue;
        }
        return {.key = in.key, .mouse = std::nullopt};
    }
}

void TerminalConsole::send_mouse_mode() {
    if (reporting_) write_all(kMouseOn.data(), kMouseOn.size());
}

void TerminalConsole::set_mouse_reporting(bool on) {
    on = on && has_mouse_;
    if (on == reporting_) return;
    reporting_ = on;
    if (!g_active) return;
    if (on)
        write_all(kMouseOn.data(), kMouseOn.size());
    else
        write_all(kMouseOff.data(), kMouseOff.size());
}

MouseState TerminalConsole::mouse_state() {
    // Take in what the terminal has sent; keys wait in pending_ for the next read.
    for (;;) {
        InputEvent e = next_event(false);
        if (e.empty()) break;
        pending_.push_back(e);
    }
    return mouse_;
}

InputEvent TerminalConsole::pending_or_next(bool wait) {
    if (pending_.empty()) return next_event(wait);
    InputEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

InputEvent TerminalConsole::read_event() {
    return pending_or_next(true);
}

InputEvent TerminalConsole::poll_event() {
    return pending_or_next(false);
}

void TerminalConsole::tone(double, double) {
    ::beep();
}

}  // namespace screen
