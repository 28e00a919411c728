#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace testing_support {

// How a program ended.
struct ExitStatus {
    bool exited = false;  // by exit(); else killed by `signal`
    int code = -1;
    int signal = 0;
    struct rusage usage {};  // of the child; ru_maxrss is its peak memory in KiB
};

// What a terminal shows in one cell. Colours are palette indexes (0-255) as the
// program selected them, -1 for the terminal's default colour.
struct CellLook {
    std::string text;  // UTF-8, a blank for an empty cell
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false, underline = false;
};

struct PtyOptions {
    int rows = 25, cols = 80;
    // NAME=VALUE entries laid over this process's environment; "NAME" alone unsets.
    std::vector<std::string> env;
    // The program's file-size limit, as `ulimit -f` sets it in a shell (with
    // SIGXFSZ at its default action, as a shell leaves it).
    rlim_t file_size_limit = RLIM_INFINITY;
};

// A program run in a pseudo-terminal whose output feeds an emulated terminal
// (libvterm), so that a test reads what a person would see, and counts the
// bytes the program sent.
class PtySession {
  public:
    using Ms = std::chrono::milliseconds;

    PtySession(const std::string& binary, const std::vector<std::string>& args,
               const PtyOptions& options = {});
    ~PtySession();  // kills the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes at the terminal.
    void send(std::string_view bytes);
    // Feeds the program's output to the terminal until it has been quiet for
    // `idle` (true) or `timeout` passed or the program closed the terminal (false).
    bool pump(Ms idle = Ms(150), Ms timeout = Ms(5000));
    // Pumps until `done` holds (true) or `timeout` passes (false).
    bool pump_until(const std::function<bool()>& done, Ms timeout = Ms(5000));
    bool wait_for_text(std::string_view utf8, Ms timeout = Ms(5000));
    // Changes the terminal's size, as a person dragging the window would.
    void resize(int rows, int cols);
    void signal(int sig);
    // Closes the terminal, as a person closing its window does: the program
    // gets SIGHUP and its terminal reads and writes fail from then on.
    void close_terminal();
    // Pumps the rest of the output and waits for the program to end; a program
    // still running after `timeout` is killed (signal SIGKILL).
    ExitStatus wait_exit(Ms timeout = Ms(5000));

    pid_t pid() const { return pid_; }
    bool running() const { return !finished_; }

    // The screen as the terminal shows it.
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    CellLook cell(int row, int col) const;
    std::string text(int row, int col, int length) const;  // UTF-8
    std::string row_text(int row) const;                   // trailing blanks kept
    std::string screen_text() const;                       // rows joined by '\n'
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alt_screen() const { return alt_screen_; }
    int bells() const { return bells_; }  // times the terminal bell rang

    // Every byte the program wrote to the terminal so far.
    const std::string& output() const { return output_; }
    std::size_t bytes_written() const { return output_.size(); }

  private:
    bool read_some(int timeout_ms);  // false at end of output
    friend struct PtyCallbacks;

    int master_ = -1;
    pid_t pid_ = -1;
    bool finished_ = false;
    bool eof_ = false;
    ExitStatus status_;
    int rows_, cols_;
    VTerm* vt_ = nullptr;
    VTermScreen* vts_ = nullptr;
    std::string output_;
    bool cursor_visible_ = true;
    bool alt_screen_ = false;
    int bells_ = 0;
};

}  // namespace testing_support
