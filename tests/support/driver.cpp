/*
 * Plays the user of a program that runs on a worker thread. The run methods start a body there,
 * and the input methods hand it keys or mouse reports through the headless console, mostly calling
 * settle() afterwards so that the test reads a screen that has stopped changing. The worker leaves
 * its result, report or error in the Driver before it marks the console finished.
 */
#include "support/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/run.h"
#include "app/screens.h"
#include "screen/keys.h"
#include "shell/main_menu.h"
#include "support/main_menu_layout.h"
#include "support/screen_look.h"

namespace testing_support {

// Members are built in the order the class declares them, so app_ must stay below the console,
// terminal, printer, clock, PC and folder that make_app is given.
Driver::Driver(bool colour, values::Date today)
    : dir_("pelverin-test"),
      console_(colour),
      term_(console_),
      clock_(platform::Clock::fixed(today)),
      app_(app::make_app(
          term_, {.clock = clock_, .printer = printer_, .pc = pc_, .workdir = dir_.path()})) {}

// The console is shut down before the join, since a body still waiting for a key would keep the
// join from returning. A thread left joinable would end the whole test process.
Driver::~Driver() {
    console_.shutdown();
    if (worker_.joinable()) worker_.join();
}

void Driver::run(std::function<int(shell::App&)> body) {
    worker_ = std::thread([this, body = std::move(body)] {
        // An exception leaving the thread would end the process. ConsoleClosed is the normal way
        // out at shutdown and leaves result_ at -1; other standard exceptions keep their message
        // in error_.
        try {
            result_ = body(app_);
        } catch (const screen::ConsoleClosed&) {
        } catch (const std::exception& e) {
            error_ = e.what();
        }
        // Comes last, also after an exception, so that result_ and error_ are in place once a test
        // sees the program finished.
        console_.set_finished();
    });
    settle();
}

void Driver::run_program(const app::Options& options) {
    run([this, options](shell::App& app) {
        shell::Outcome outcome = app::run(app, options);
        report_ = outcome.report;
        return outcome.code;
    });
}

void Driver::run_menu_with(std::string_view routine, shell::ScreenAction action) {
    shell::ScreenTable table = app::screens();
    shell::ScreenRow* row = shell::find_screen(table, routine);
    if (row == nullptr) {
        ADD_FAILURE() << "no screen " << routine;
        return;
    }
    // Only this local copy of the table changes, and it changes before the table moves into the
    // body, because row points into it.
    row->run = std::move(action);
    run([table = std::move(table)](shell::App& app) { return shell::MAIN(app, table); });
}

std::span<const std::string_view> help_text(std::string_view routine) {
    const shell::ScreenRow* row = shell::find_screen(app::screens(), routine);
    if (row == nullptr || row->help.kind != shell::HelpChoice::Kind::Text) return {};
    return row->help.lines();
}

// The action keeps a reference to seen, which must outlive the run. The context is stored before
// the pop-up waits, so a test can check it while the pop-up is still showing.
shell::ScreenAction recording_action(std::vector<screen::HotKeyContext>& seen, bool popup) {
    return [&seen, popup](shell::App& app, const screen::HotKeyContext& ctx) {
        seen.push_back(ctx);
        if (!popup) return;
        auto before = app.term.screen().snapshot();
        app.term.say(10, 10, "PRINTER LIST");
        app.term.wait_raw();
        app.term.screen().put_back(before);
    };
}

void Driver::settle() {
    if (!console_.wait_idle()) ADD_FAILURE() << "the program did not come back to a key wait";
}

void Driver::press(int key) {
    if (console_.finished()) {
        ADD_FAILURE() << "key " << key << " sent after the program ended";
        return;
    }
    console_.send(key);
    settle();
}

void Driver::press(std::initializer_list<int> keys) {
    for (int k : keys) press(k);
}

bool Driver::wait_for_row(int r, std::string_view text, std::chrono::milliseconds timeout) {
    return console_.wait_presented(
        [&](const screen::Screen& s) { return s.row_utf8(r).find(text) != std::string::npos; },
        timeout);
}

void Driver::type(std::string_view text) {
    for (char c : text) press(static_cast<unsigned char>(c));
}

void Driver::fill(std::initializer_list<std::string_view> values) {
    for (auto v : values) {
        // Leaving a field is noticed by a change of cursor row, so the fields must stand on
        // different rows. A value that fills its field on row 5 moves the cursor to row 6 and
        // needs no Enter; a short or empty one stays on row 5 and gets it.
        const int row = screen().cursor_row();
        type(v);
        if (screen().cursor_row() == row) press(screen::key::Enter);
    }
}

bool Driver::on_main_menu(int row, std::string_view item) const {
    return text(3, 0, 1) == "░" && text(row, 27, static_cast<int>(item.size())) == item &&
           attr(row, 27) == look::kBar;
}

bool Driver::on_main_menu(std::string_view routine) const {
    const int row = main_menu().row_of(routine);
    // An unknown routine gives row -1, and row_of has by then already failed the test.
    return row > 0 && on_main_menu(row, main_menu().text_of(routine));
}

bool Driver::click(int row, int col, unsigned button) {
    using Kind = screen::MouseEvent::Kind;
    for (Kind kind : {Kind::Press, Kind::Release}) {
        // A press may end the program, for instance on an exit item; the release is then not sent
        // and the click still counts as taken.
        if (console_.finished()) break;
        if (!console_.send_mouse({.kind = kind, .row = row, .col = col, .button = button}))
            return false;
        settle();
    }
    return true;
}

bool Driver::wheel(int steps, int row, int col) {
    // Steps of -3 send three reports of -1, each settled before the next; 0 sends none and returns
    // true.
    for (int k = 0; k < std::abs(steps); ++k) {
        if (console_.finished()) {
            ADD_FAILURE() << "the wheel turned after the program ended";
            return false;
        }
        if (!console_.send_mouse({.kind = screen::MouseEvent::Kind::Wheel,
                                  .row = row,
                                  .col = col,
                                  .wheel = steps > 0 ? 1 : -1}))
            return false;
        settle();
    }
    return true;
}

bool Driver::wheel_burst(int steps, int row, int col) {
    const std::vector<screen::MouseEvent> events(
        static_cast<std::size_t>(std::abs(steps)),
        {.kind = screen::MouseEvent::Kind::Wheel, .row = row, .col = col, .wheel = steps > 0 ? 1 : -1});
    if (!console_.send_mouse_burst(events)) return false;
    settle();
    return true;
}

std::string Driver::row(int r) const {
    return screen().row_utf8(r);
}

std::string Driver::text(int r, int c, int length) const {
    return screen().text_at(r, c, length);
}

std::uint8_t Driver::attr(int r, int c) const {
    return screen().at(r, c).attr;
}

bool Driver::attrs_are(int top, int left, int bottom, int right, std::uint8_t a) const {
    // One copy of the screen serves the whole rectangle, edges included, so all cells come from
    // the same moment.
    auto s = screen();
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (s.at(r, c).attr != a) return false;
    return true;
}

}  // namespace testing_support
