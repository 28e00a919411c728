#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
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
#include "terminal/terminal_signals.h"
#include "terminal/terminal_type.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "terminal/curses_calls.h"

namespace terminal {

using screen::Cell;
using screen::cp437_to_unicode;
using screen::CursorShape;
using screen::InputEvent;
using screen::kCols;
using screen::kRows;
using screen::MouseState;
using screen::Screen;

namespace {

namespace key = screen::key;

// A key wait blocks in slices of this length, so that a signal that lands just
// before the read is seen soon all the same.
constexpr int kSliceMs = 250;
constexpr int kDefaultEscDelayMs = 25;

SCREEN* g_screen = nullptr;

// The library's standard and current windows and the terminal's size.
WINDOW* standard_window() {
    return *curses().std_window;
}
WINDOW* current_window() {
    return *curses().cur_window;
}
int screen_lines() {
    return *curses().screen_lines;
}
int screen_cols() {
    return *curses().screen_cols;
}

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// The bytes of one mouse report arrive together; this long for the rest of one.
constexpr int kMouseRestMs = 50;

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
    write_to_terminal(req);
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
        const char* bytes = curses().tigetstr(const_cast<char*>(cap.name));
        if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1) || *bytes == '\0') continue;
        const int key = decode_curses_key(cap.code);
        if (key != 0) keys.push_back({bytes, key});
    }
    return keys;
}

}  // namespace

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
    if (terminal::open_curses(error) == nullptr) return false;
    error = terminal::terminal_type_problem();
    if (!error.empty()) return false;
    // The user's character set, for curses' wide characters; the numbers stay
    // the program's own, with a decimal point whatever the locale's custom, so
    // that every printf and strtod of the screens reads and writes them alike.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    terminal::install_signal_handlers();
    ask_for_full_size();

    g_screen = curses().newterm(nullptr, stdout, stdin);
    if (g_screen == nullptr) {
        const char* term = std::getenv("TERM");
        error = std::string("cannot drive a terminal of type \"") + (term ? term : "") + "\"";
        terminal::uninstall_signal_handlers();
        return false;
    }
    curses().set_term(g_screen);
    terminal::hold_terminal();

    if (!env_set("ESCDELAY")) curses().set_escdelay(kDefaultEscDelayMs);
    curses().raw();
    curses().noecho();
    curses().nonl();
    curses().keypad(standard_window(), TRUE);
    curses().intrflush(standard_window(), FALSE);
    curses().leaveok(standard_window(), FALSE);
    curses().scrollok(standard_window(), FALSE);
    // The input is read here, in blocks, not by curses, which reads a byte at a
    // time: keypad mode stays on for what it tells the terminal (smkx).
    source_ = std::make_unique<terminal::FdByteSource>(STDIN_FILENO);
    reader_ = std::make_unique<terminal::InputReader>(*source_, curses().get_escdelay(), kMouseRestMs);
    reader_->add_keys(terminfo_keys());
    // Nor does curses look at the input between the lines of an update (its
    // typeahead check, a poll each time): what has arrived is read in blocks, so
    // there is rarely any to wait for, and a frame is always sent whole.
    curses().typeahead(-1);
    // Ours in place of curses' own mouse handling, which reads only one encoding.
    char* kmous = curses().tigetstr(const_cast<char*>("kmous"));
    has_mouse_ = kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && *kmous != '\0';

    colour_ = curses().has_colors() && !env_set("NO_COLOR");
    if (colour_) {
        curses().start_color();
        colours_ = *curses().colour_count >= 16 ? 16 : 8;
    }
    curses().werase(standard_window());
    curses().wrefresh(standard_window());
    if (too_small()) show_notice();
    return true;
}

TerminalConsole::~TerminalConsole() {
    restore_terminal();
    if (g_screen != nullptr) {
        curses().delscreen(g_screen);
        g_screen = nullptr;
    }
    terminal::uninstall_signal_handlers();
}

bool TerminalConsole::too_small() const {
    return screen_lines() < kRows || screen_cols() < kCols;
}

void TerminalConsole::show_notice() {
    const std::string paragraphs[] = {
        "Pelverin needs a terminal of at least 80 x 25; this one is " + std::to_string(screen_cols()) +
            " x " + std::to_string(screen_lines()) + ".",
        "Make the window larger (or its font smaller) and the screen appears.",
        "Press q, Esc or Ctrl-C to end the program.",
    };
    // Each broken into lines at blanks, so that a narrow terminal shows it
    // whole; a blank line between them where the terminal has the rows.
    std::vector<std::string> lines;
    const std::size_t width = static_cast<std::size_t>(std::max(screen_cols(), 1));
    const std::size_t gap = screen_lines() >= 7 ? 1 : 0;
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
    curses().wattr_set(standard_window(), A_NORMAL, 0, nullptr);
    curses().werase(standard_window());
    int top = std::max(0, (screen_lines() - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int len = static_cast<int>(std::min(lines[i].size(), width));
        curses().wmove(standard_window(), top + static_cast<int>(i),
                       std::max(0, (screen_cols() - len) / 2));
        curses().waddnstr(standard_window(), lines[i].c_str(), len);
    }
    curses().curs_set(0);
    curses().clearok(current_window(), TRUE);
    curses().wrefresh(standard_window());
    drawn_ = false;
}

int TerminalConsole::colour_pair(int fg, int bg) {
    auto key = std::make_pair(fg, bg);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (next_pair_ >= *curses().colour_pairs) return 0;
    curses().init_pair(static_cast<short>(next_pair_), static_cast<short>(fg), static_cast<short>(bg));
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
        const chtype line = curses().acs_chars[static_cast<unsigned char>(letter)];
        curses().wmove(standard_window(), row, col);
        curses().waddch(standard_window(), line | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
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
    curses().setcchar(&cc, wide, attrs, static_cast<short>(pair), nullptr);
    curses().wmove(standard_window(), row, col);
    curses().wadd_wch(standard_window(), &cc);
}

void TerminalConsole::present(const Screen& screen) {
    have_frame_ = true;
    if (!terminal::terminal_held()) {
        // restore_terminal() ran and the program goes on drawing: take the
        // terminal back.
        curses().reset_prog_mode();
        terminal::hold_terminal_again();
        curses().clearok(current_window(), TRUE);
        drawn_ = false;
        send_mouse_mode();
    }
    if (too_small()) {
        frame_ = screen;
        show_notice();
        return;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (!drawn_ || !(frame_.at(r, c) == screen.at(r, c))) draw_cell(r, c, screen.at(r, c));
    switch (screen.cursor_shape()) {
        case CursorShape::None:
            curses().curs_set(0);
            break;
        case CursorShape::Normal:
            curses().curs_set(1);
            break;
        case CursorShape::Insert:
            curses().curs_set(2);
            break;
    }
    curses().wmove(standard_window(), screen.cursor_row(), screen.cursor_col());
    curses().wnoutrefresh(standard_window());
    curses().doupdate();
    terminal::note_cursor(screen.cursor_row(), screen.cursor_col());
    frame_ = screen;  // (itself, when redrawn)
    drawn_ = true;
}

void TerminalConsole::redraw_all() {
    drawn_ = false;
    curses().clearok(current_window(), TRUE);
    if (too_small()) {
        show_notice();
    } else if (have_frame_) {
        present(frame_);
    } else {
        curses().werase(standard_window());
        curses().wrefresh(standard_window());
    }
}

void TerminalConsole::suspend() {
    if (!terminal::job_control()) return;
    curses().endwin();
    write_to_terminal(terminal::kMouseOff);
    terminal::stop_for_job_control();
    curses().reset_prog_mode();
    send_mouse_mode();
    redraw_all();
}

void TerminalConsole::check_signals() {
    if (const int sig = terminal::close_signal(); sig != 0) {
        restore_terminal();
        throw TerminalClosed(sig);
    }
    if (terminal::take_suspend_request()) suspend();
    if (terminal::take_continued()) {
        // Stopped and continued from outside (SIGSTOP): someone else may have
        // used the terminal meanwhile.
        curses().reset_prog_mode();
        send_mouse_mode();
        redraw_all();
    }
}

void TerminalConsole::resize() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        curses().resizeterm(ws.ws_row, ws.ws_col);
    redraw_all();
}

InputEvent TerminalConsole::next_event(bool wait) {
    for (;;) {
        check_signals();
        if (terminal::take_resize()) resize();
        const TerminalInput in = reader_->next(wait ? kSliceMs : 0);
        switch (in.kind) {
            case TerminalInput::Kind::None:
                // Nothing yet, or a signal ended the wait: seen at the top.
                if (!wait && !terminal::resize_pending()) {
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
    if (reporting_) write_to_terminal(kMouseOn);
}

void TerminalConsole::set_mouse_reporting(bool on) {
    on = on && has_mouse_;
    if (on == reporting_) return;
    reporting_ = on;
    if (!terminal::terminal_held()) return;
    write_to_terminal(on ? kMouseOn : terminal::kMouseOff);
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
    curses().beep();
}

}  // namespace terminal
