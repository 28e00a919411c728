#pragma once

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "screen/console.h"
#include "screen/screen.h"

namespace screen {

// Thrown by a key wait of the terminal console once SIGTERM, SIGHUP or SIGINT
// arrived, or the terminal went away. The terminal has been restored by then;
// the program should end (by custom with status 128 + signal()).
class TerminalClosed : public ConsoleClosed {
  public:
    explicit TerminalClosed(int signal_number) : signal_(signal_number) {}
    // The signal that ended the session; SIGHUP when the terminal itself vanished.
    int signal() const { return signal_; }

  private:
    int signal_;
};

// Leaves curses and puts the terminal back as it was (cursor shown, alternate
// screen left, mouse reporting off, attributes reset, the saved terminal modes).
// Safe to call at any time, more than once, and with no console open; the program
// calls it once the console is closed, before it writes a fault report to standard
// error, and the exit hook calls it on a plain exit (a crash signal writes the same
// restore sequence itself, with one async-signal-safe write).
void restore_terminal();

// The real terminal, through ncursesw. One at a time.
//
// Keys: raw mode, so control letters arrive as their codes (Ctrl-C is PgDn's
// code 3); escape sequences of xterm, rxvt, tmux/screen and the Linux console are
// taught to curses (key_decode.h); ESC waits 25 ms for the rest of a sequence,
// or what the ESCDELAY environment variable says. Ctrl-Z suspends the program.
// A terminal smaller than 80 x 25 shows a notice instead of the screen until it
// is made large enough; keys are ignored meanwhile.
//
// tone() rings the terminal bell: a terminal has no speaker to play a pitch on.
class TerminalConsole : public Console {
  public:
    // Opens the console on standard input and output. Returns null and says why
    // in `error` when they are not a terminal or the terminal type is unknown.
    static std::unique_ptr<TerminalConsole> open(std::string& error);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void present(const Screen& screen) override;
    // Both throw TerminalClosed (see above).
    int read_key() override;
    int poll_key() override;
    void tone(double hz, double ticks) override;
    bool is_color() const override { return colour_; }

  private:
    TerminalConsole() = default;
    bool start(std::string& error);
    // One key from curses: its code, 0 for nothing (yet), after serving resizes,
    // suspends and redraws; `wait` blocks (in short slices, to see signals).
    int next_key(bool wait);
    void check_signals();
    bool lone_escape();
    void suspend();
    void redraw_all();
    bool too_small() const;
    void show_notice();
    void draw_cell(int row, int col, const Cell& cell);
    int colour_pair(int fg, int bg);

    Screen shown_;             // what the terminal shows now (when `drawn_`)
    Screen wanted_;            // the last screen presented
    bool have_frame_ = false;  // a screen was presented
    bool drawn_ = false;       // shown_ is on the terminal (no notice, no redraw due)
    bool colour_ = false;
    bool utf8_ = false;
    int colours_ = 0;  // COLORS used for cell styles; 0 without colour
    std::map<std::pair<int, int>, int> pairs_;
    int next_pair_ = 1;
};

}  // namespace screen
