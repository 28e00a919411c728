#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "screen/console.h"
#include "screen/screen.h"

namespace terminal {

class FdByteSource;
class InputReader;

// Thrown by a key wait of the terminal console once SIGTERM, SIGHUP or SIGINT
// arrived (Ctrl-C is SIGINT), the terminal went away, or the user ended the
// program at the notice of a terminal too small. The terminal has been restored
// by then; the program should end with status().
class TerminalClosed : public screen::ConsoleClosed {
  public:
    // `signal_number` 0: the user's own ending, at the notice.
    explicit TerminalClosed(int signal_number) : signal_(signal_number) {}
    // The signal that ended the session; SIGHUP when the terminal itself
    // vanished, 0 when the user ended it at the notice.
    int signal() const { return signal_; }
    // The exit status by custom: 128 + signal(), 0 for the user's own ending.
    int status() const { return signal_ == 0 ? 0 : 128 + signal_; }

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

// The real terminal, through ncursesw (opened with dlopen as the first console
// opens: curses_calls.h). One at a time.
//
// Keys: raw mode, so control letters arrive as their codes; the input is read
// in blocks and split into keys by InputReader, with the escape sequences of
// xterm, rxvt, tmux/screen and the Linux console (key_decode.h) and the
// terminal's own terminfo keys; ESC waits 25 ms for the rest of a sequence, or
// what the ESCDELAY environment variable says. Ctrl-C is no key but SIGINT, as
// in a cooked terminal (it ends the program unless SIGINT was ignored at the
// start); Ctrl-Z suspends the program.
// A terminal smaller than 80 x 25 shows a notice instead of the screen until it
// is made large enough; meanwhile q and Esc end the program (TerminalClosed with
// status 0) and other keys are ignored.
//
// Mouse: when the terminal's entry says it reports a mouse (kmous), reporting can
// be switched on; the terminal then sends every press, release, motion and wheel
// step (modes 1000 and 1003), in the SGR encoding where it knows it (1006), else
// in the older one. Both are read.
//
// tone() rings the terminal bell: a terminal has no speaker to play a pitch on.
class TerminalConsole : public screen::Console {
  public:
    // Opens the console on standard input and output. Returns null and says why
    // in `error` when they are not a terminal, or TERM is unset, unknown or names
    // a terminal without cursor addressing.
    static std::unique_ptr<TerminalConsole> open(std::string& error);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void present(const screen::Screen& screen) override;
    // These three throw TerminalClosed (see above).
    screen::InputEvent read_event() override;
    screen::InputEvent poll_event() override;
    screen::MouseState mouse_state() override;
    void tone(double hz, double ticks) override;
    bool is_color() const override { return colour_; }
    bool has_mouse() const override { return has_mouse_; }
    void set_mouse_reporting(bool on) override;
    bool mouse_reporting() const override { return reporting_; }

  private:
    TerminalConsole() = default;
    bool start(std::string& error);
    // One event of the terminal's input, empty for nothing (yet), after serving
    // resizes, suspends and redraws; `wait` blocks (in short slices, to see
    // signals).
    screen::InputEvent next_event(bool wait);
    // The first event taken in by mouse_state(), else next_event(wait).
    screen::InputEvent pending_or_next(bool wait);
    // Takes the terminal's new size and draws the screen again.
    void resize();
    void send_mouse_mode();
    void check_signals();
    void suspend();
    void redraw_all();
    bool too_small() const;
    void show_notice();
    void draw_cell(int row, int col, const screen::Cell& cell);
    int colour_pair(int fg, int bg);

    // The last screen presented: what the terminal shows when `drawn_`, and
    // what a redraw draws again. One copy, not two: a screen is 4 kB.
    screen::Screen frame_;
    bool have_frame_ = false;  // a screen was presented
    bool drawn_ = false;       // frame_ is on the terminal (no notice, no redraw due)
    bool colour_ = false;
    bool utf8_ = false;
    int colours_ = 0;  // COLORS used for cell styles; 0 without colour
    std::map<std::pair<int, int>, int> pairs_;
    int next_pair_ = 1;
    bool has_mouse_ = false;
    bool reporting_ = false;
    screen::MouseState mouse_;
    std::deque<screen::InputEvent> pending_;  // taken in by mouse_state(), not yet read
    std::unique_ptr<FdByteSource> source_;
    std::unique_ptr<InputReader> reader_;
};

}  // namespace terminal
