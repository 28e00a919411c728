/*
 * Runs a program on a pseudo-terminal and feeds what it writes to a libvterm screen that tests can
 * inspect. No thread does this in the background: output is read only inside the pumping calls and
 * the wait for exit, so after sending keys a test must pump before it looks at cells, cursor or
 * bells. Those calls share one reader, which keeps the raw bytes and passes the same bytes to the
 * emulator. The emulator calls back into the session to record its properties and to answer the
 * program's queries.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

#include "screen/cp437.h"

extern char** environ;

namespace testing_support {

// libvterm is a C library and takes plain function pointers, so these are static and get the
// session back through `user`. The header makes the struct a friend so that it can set private
// state.
struct PtyCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<PtySession*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = val->boolean != 0;
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtySession*>(user)->bells_;
        return 1;
    }
    // The terminal's own answers (to a status or attribute query) go back to the program.
    static void output(const char* s, std::size_t len, void* user) {
        auto* self = static_cast<PtySession*>(user);
        // A write may take only part of the answer, so the rest is sent on the next turn. A closed
        // terminal (`master_` is -1) drops the answer.
        while (len > 0 && self->master_ >= 0) {
            ssize_t n = ::write(self->master_, s, len);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                return;
            }
            s += n;
            len -= static_cast<std::size_t>(n);
        }
    }
};

namespace {

// The entries go by position, and a null one leaves that event unhandled. libvterm keeps the
// pointer, so the table has to outlive every session.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, PtyCallbacks::settermprop, PtyCallbacks::bell,
    nullptr, nullptr, nullptr,
};

// Going through a map leaves one entry per name. For example, "TERM=xterm" replaces an inherited
// TERM, "TERM=" leaves it set but empty, and "TERM" removes it.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& o : overrides) {
        auto eq = o.find('=');
        if (eq == std::string::npos)
            env.erase(o);
        else
            env[o.substr(0, eq)] = o.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

int colour_index(const VTermColor& c, bool is_fg) {
    if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // a direct RGB colour: not what a palette program sends
}

}  // namespace

PtySession::PtySession(const std::string& binary, const std::vector<std::string>& args,
                       const PtyOptions& options)
    : rows_(options.rows), cols_(options.cols) {
    std::vector<std::string> argv_s{binary};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<std::string> env_s = child_environment(options.env);
    std::vector<char*> argv, envp;
    // The pointers lead into the strings of `argv_s` and `env_s`, so neither vector may change
    // between here and `execve`.
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);

    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    // Passing the size here means the program finds the right dimensions at its very first query.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        if (options.file_size_limit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit lim{};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            // Only the soft limit changes, in the child alone, and it survives `execve`. A value
            // above the hard limit is refused and ends the child with 126.
            lim.rlim_cur = options.file_size_limit;
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        // Reached only when `execve` failed. Standard error is the pseudo-terminal by now, so the
        // message shows up on the emulated screen.
        const char msg[] = "pty_session: cannot start the program\n";
        ssize_t ignored = ::write(STDERR_FILENO, msg, sizeof msg - 1);
        (void)ignored;
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, PtyCallbacks::output, this);
    vts_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(vts_, &kScreenCallbacks, this);
    vterm_screen_enable_altscreen(vts_, 1);
    vterm_screen_reset(vts_, 1);
}

PtySession::~PtySession() {
    // Once `wait_exit` has reaped the child its pid may belong to another process, so it must not
    // be signalled again.
    if (!finished_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (vt_ != nullptr) vterm_free(vt_);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("write to pty: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// True means only that the output has not ended; a timeout or an interrupted call gives true
// without any new bytes.
bool PtySession::read_some(int timeout_ms) {
    if (eof_) return false;
    struct pollfd pfd {
        master_, POLLIN, 0
    };
    int r = ::poll(&pfd, 1, timeout_ms);
    if (r < 0 && errno == EINTR) return true;
    if (r <= 0) return true;
    char buf[16384];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {  // EIO once every holder of the terminal's other end closed it
        eof_ = true;
        return false;
    }
    output_.append(buf, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    return true;
}

bool PtySession::pump(Ms idle, Ms timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    auto quiet_since = Clock::now();
    std::size_t seen = output_.size();
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
        const auto idle_left =
            std::chrono::duration_cast<Ms>(quiet_since + idle - Clock::now()).count();
        if (idle_left <= 0) return true;
        // The wait ends at the nearer of the two limits. At least 1 ms is asked for, since a
        // remainder rounded down to 0 would make the loop spin.
        if (!read_some(static_cast<int>(std::max<long>(1, std::min<long>(left, idle_left)))))
            return false;
        // Growth of `output_` is the sign of activity. With an idle time of 150 ms, bytes arriving
        // at 40 ms move the quiet end from 150 to about 190 ms.
        if (output_.size() != seen) {
            seen = output_.size();
            quiet_since = Clock::now();
        }
    }
    return false;
}

bool PtySession::pump_until(const std::function<bool()>& done, Ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // `done` may look at something other than the screen, so it is asked once more when the
        // output has ended.
        if (!read_some(20) && !done()) return false;
    }
    return true;
}

// Rows are joined by newlines, so a text that wraps onto the next row is not found. Text already
// showing matches at once, without reading anything.
bool PtySession::wait_for_text(std::string_view utf8, Ms timeout) {
    return pump_until([&] { return screen_text().find(utf8) != std::string::npos; }, timeout);
}

void PtySession::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // The emulator changes size before the kernel tells the program, so the redraw that follows
    // meets a screen of the new size.
    vterm_set_size(vt_, rows, cols);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the program (SIGWINCH)
}

void PtySession::signal(int sig) {
    if (!finished_) ::kill(pid_, sig);
}

void PtySession::close_terminal() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    // Makes `read_some` stop at once instead of polling a closed descriptor. The child still has
    // to be reaped by `wait_exit` or the destructor.
    eof_ = true;
}

ExitStatus PtySession::wait_exit(Ms timeout) {
    // A child can be reaped only once, so later calls get the stored result.
    if (finished_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int st = 0;
        struct rusage ru {};
        // Waiting without blocking lets the loop go on draining output; a program stuck writing to
        // a full terminal would never exit.
        pid_t r = ::wait4(pid_, &st, WNOHANG, &ru);
        if (r == pid_) {
            // Bytes may remain after the exit. `read_some` also gives true when nothing came, so
            // the poll below is what ends the loop if the terminal stays open.
            while (read_some(0)) {
                struct pollfd pfd {
                    master_, POLLIN, 0
                };
                if (::poll(&pfd, 1, 0) <= 0) break;
            }
            finished_ = true;
            status_.usage = ru;
            status_.exited = WIFEXITED(st);
            // An exit with 3 gives code 3 and signal 0; a death by SIGKILL gives code -1 and
            // signal 9.
            status_.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            status_.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
            return status_;
        }
        // The loop goes on after the kill, and a later pass reaps the child and records the
        // signal.
        if (std::chrono::steady_clock::now() >= deadline) ::kill(pid_, SIGKILL);
        // After the end of output `read_some` returns immediately, so the sleep keeps the loop
        // from spinning.
        if (!read_some(20)) ::usleep(5000);
    }
}

CellLook PtySession::cell(int row, int col) const {
    VTermScreenCell c{};
    CellLook look;
    // Outside the screen the text is empty, unlike the single blank of an empty cell.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return look;
    vterm_screen_get_cell(vts_, VTermPos{row, col}, &c);
    if (c.chars[0] == 0) {
        look.text = " ";
    } else {
        // One cell can hold a base character followed by combining marks.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
            screen::append_utf8(c.chars[i], look.text);
    }
    look.fg = colour_index(c.fg, true);
    look.bg = colour_index(c.bg, false);
    look.bold = c.attrs.bold != 0;
    look.blink = c.attrs.blink != 0;
    look.reverse = c.attrs.reverse != 0;
    look.underline = c.attrs.underline != 0;
    return look;
}

// `length` counts cells, not bytes: a "─" is one cell but three bytes of UTF-8. The run is cut off
// at the right edge.
std::string PtySession::text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length && c < cols_; ++c) out += cell(row, c).text;
    return out;
}

std::string PtySession::row_text(int row) const {
    return text(row, 0, cols_);
}

std::string PtySession::screen_text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        if (r > 0) out += '\n';
        out += row_text(r);
    }
    return out;
}

int PtySession::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int PtySession::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

}  // namespace testing_support
