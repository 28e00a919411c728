/*
 * Stands in for a terminal: one thread runs the program against it while another feeds input and
 * looks at the result. Both sides share an event queue, the last screen shown, the mouse state and
 * a few flags, guarded by one mutex. One condition variable wakes the program when input arrives
 * and the other side when the screen changes or the program starts waiting.
 */
#include "screen/headless_console.h"

namespace screen {

void HeadlessConsole::present(const Screen& screen) {
    {
        std::lock_guard lock(mu_);
        presented_ = screen;
        cv_.notify_all();
    }
    // Called after the lock is released, so the watcher can call back into the console, for
    // instance to send a key.
    if (watch_) watch_(screen);
}

InputEvent HeadlessConsole::read_event() {
    std::unique_lock lock(mu_);
    if (events_.empty()) {
        waiting_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return !events_.empty() || closed_; });
        waiting_ = false;
    }
    // Events queued before the shutdown are still delivered here, whereas poll_event() throws as
    // soon as the console is closed.
    if (closed_ && events_.empty()) throw ConsoleClosed();
    InputEvent e = events_.front();
    events_.pop_front();
    return e;
}

InputEvent HeadlessConsole::poll_event() {
    std::lock_guard lock(mu_);
    if (closed_) throw ConsoleClosed();
    if (events_.empty()) return {};
    InputEvent e = events_.front();
    events_.pop_front();
    return e;
}

bool HeadlessConsole::has_mouse() const {
    std::lock_guard lock(mu_);
    return has_mouse_;
}

void HeadlessConsole::set_mouse_reporting(bool on) {
    std::lock_guard lock(mu_);
    reporting_ = on && has_mouse_;
}

bool HeadlessConsole::mouse_reporting() const {
    std::lock_guard lock(mu_);
    return reporting_;
}

MouseState HeadlessConsole::mouse_state() {
    std::lock_guard lock(mu_);
    if (closed_) throw ConsoleClosed();
    return mouse_;
}

void HeadlessConsole::tone(double hz, double ticks) {
    std::lock_guard lock(mu_);
    tones_.emplace_back(hz, ticks);
}

void HeadlessConsole::send(int key) {
    std::lock_guard lock(mu_);
    events_.push_back({.key = key, .mouse = std::nullopt});
    cv_.notify_all();
}

bool HeadlessConsole::send_mouse(const MouseEvent& event) {
    return send_mouse_burst({&event, 1});
}

// Queued under one lock, so a reader cannot take part of the burst early. The mouse state moves at
// once, ahead of the events being read.
bool HeadlessConsole::send_mouse_burst(std::span<const MouseEvent> events) {
    std::lock_guard lock(mu_);
    if (!reporting_) return false;
    for (const MouseEvent& event : events) {
        apply(mouse_, event);
        events_.push_back({.key = 0, .mouse = event});
    }
    cv_.notify_all();
    return true;
}

void HeadlessConsole::set_mouse(const MouseState& state) {
    std::lock_guard lock(mu_);
    mouse_ = state;
}

void HeadlessConsole::set_has_mouse(bool has) {
    std::lock_guard lock(mu_);
    has_mouse_ = has;
    if (!has) reporting_ = false;
}

bool HeadlessConsole::wait_presented(const std::function<bool(const Screen&)>& shows,
                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(mu_);
    // A finished program ends the wait early, so the screen is tested once more for the answer.
    // `shows` runs under the lock and must not call the console.
    return cv_.wait_for(lock, timeout, [&] { return finished_ || shows(presented_); }) &&
           shows(presented_);
}

bool HeadlessConsole::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mu_);
    // Both tests are needed: just after a send, waiting_ is still true until the reader wakes,
    // though there is input to handle.
    return cv_.wait_for(lock, timeout, [&] { return finished_ || (waiting_ && events_.empty()); });
}

void HeadlessConsole::set_finished() {
    std::lock_guard lock(mu_);
    finished_ = true;
    cv_.notify_all();
}

bool HeadlessConsole::finished() const {
    std::lock_guard lock(mu_);
    return finished_;
}

Screen HeadlessConsole::presented() const {
    std::lock_guard lock(mu_);
    return presented_;
}

std::vector<std::pair<double, double>> HeadlessConsole::tones() const {
    std::lock_guard lock(mu_);
    return tones_;
}

void HeadlessConsole::shutdown() {
    std::lock_guard lock(mu_);
    closed_ = true;
    cv_.notify_all();
}

}  // namespace screen
