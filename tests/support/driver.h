#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <thread>
#include <vector>

#include "app/run.h"
#include "platform/clock.h"
#include "pc/fake_machine.h"
#include "screen/headless_console.h"
#include "screen/term.h"
#include "shell/app.h"
#include "shell/screen_table.h"
#include "support/fake_printer.h"
#include "support/temp_dir.h"

namespace testing_support {

// A hot-key action that records the context it is called with. As a `popup` it
// also draws "PRINTER LIST" at row 10, column 10 and waits for a key, as a pop-up
// would, then puts the screen back.
shell::ScreenAction recording_action(std::vector<screen::HotKeyContext>& seen, bool popup = false);

// The scrolling help text F1 gives over a routine, as the program's table of
// screens has it; empty for a routine without one.
std::span<const std::string_view> help_text(std::string_view routine);

// Runs a screen routine (or the whole program) on a worker thread against the
// headless console. Every key wait hands over to the test, which reads the
// screen as presented and sends the next keys. The machine is fake: the clock
// stands at a fixed date and noon, the printer collects jobs in memory, the
// emulated PC is a programmable fake, and the working directory is a fresh
// temporary folder.
class Driver {
  public:
    explicit Driver(bool colour = true, values::Date today = *values::Date::from_ymd(2026, 12, 22));
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    shell::App& app() { return app_; }
    screen::Term& term() { return term_; }
    screen::HeadlessConsole& console() { return console_; }
    FakePrinter& printer() { return printer_; }
    platform::Clock& clock() { return clock_; }
    pc::FakeMachine& pc() { return pc_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

    // Starts `body` and waits until it waits for a key or ends. Its result is
    // kept (the program's exit code).
    void run(std::function<int(shell::App&)> body);
    // Starts the whole program, wired as the real one is.
    void run_program(const app::Options& options = {});
    // Starts the main menu over the program's table of screens with the action
    // of one routine replaced (a hot key that records what it is told, say).
    void run_menu_with(std::string_view routine, shell::ScreenAction action);
    // Sends keys one at a time, each after the program is waiting again.
    void press(int key);
    void press(std::initializer_list<int> keys);
    // Types the characters of a text (ASCII, one key each).
    void type(std::string_view text);
    // Types each value over the field the cursor is in, one field after the
    // other: a field typed full moves on by itself, any other (an empty value
    // too) is left with Enter.
    void fill(std::initializer_list<std::string_view> values);
    // The main menu is shown with its bar on `item`, the item at `row`.
    bool on_main_menu(int row, std::string_view item) const;
    // The program's main menu is shown with its bar on the item of `routine`.
    bool on_main_menu(std::string_view routine) const;
    // A click as a terminal reports it: the button goes down at the cell, then up,
    // each after the program is waiting again. False when the console dropped it
    // (its mouse reporting is off).
    bool click(int row, int col, unsigned button = screen::kMouseLeft);
    // Steps of the wheel at a cell, one report each: positive towards the user
    // (down), negative away.
    bool wheel(int steps, int row = 12, int col = 40);
    // The same steps arriving together, as a fast wheel sends them: all are
    // there before the program takes the first.
    bool wheel_burst(int steps, int row = 12, int col = 40);
    // Sends a key without waiting for a key wait: for a program busy under a
    // notice, which takes keys as it goes.
    void send(int key) { console_.send(key); }
    // Waits until the terminal shows `text` on row `r` (the program may be busy);
    // false after `timeout`.
    bool wait_for_row(int r, std::string_view text,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until the program waits for a key again, or has ended.
    bool wait_idle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return console_.wait_idle(timeout);
    }

    // The screen as last presented; once the program has ended, as it left it.
    screen::Screen screen() const { return finished() ? term_.screen() : console_.presented(); }
    std::string row(int r) const;                      // UTF-8
    std::string text(int r, int c, int length) const;  // UTF-8
    std::uint8_t attr(int r, int c) const;
    // Where the cursor stands on that screen.
    int cursor_row() const { return screen().cursor_row(); }
    int cursor_col() const { return screen().cursor_col(); }
    // True when every cell of the rectangle has the attribute.
    bool attrs_are(int top, int left, int bottom, int right, std::uint8_t attr) const;

    bool finished() const { return console_.finished(); }
    int result() const { return result_; }
    // What the program wrote to standard error after a run-time fault.
    const std::string& report() const { return report_; }
    const std::string& error() const { return error_; }

  private:
    void settle();

    TempDir dir_;
    screen::HeadlessConsole console_;
    screen::Term term_;
    FakePrinter printer_;
    platform::Clock clock_;
    pc::FakeMachine pc_;
    shell::App app_;
    std::thread worker_;
    int result_ = -1;
    std::string report_;
    std::string error_;
};

}  // namespace testing_support
