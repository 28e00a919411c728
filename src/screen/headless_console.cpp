#include "screen/headless_console.h"

namespace screen {

void HeadlessConsole::present(const Screen& screen) {
    {
        std::lock_guard lock(mu_);
        presented_ = screen;
    }
    if (watch_) watch_(screen);
}

int HeadlessConsole::read_key() {
    std::unique_lock lock(mu_);
    if (keys_.empty()) {
        waiting_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return !keys_.empty() || closed_; });
        waiting_ = false;
    }
    if (closed_ && keys_.empty()) throw ConsoleClosed();
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

int HeadlessConsole::poll_key() {
    std::lock_guard lock(mu_);
    if (closed_) throw ConsoleClosed();
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

void HeadlessConsole::tone(double hz, double ticks) {
    std::lock_guard lock(mu_);
    tones_.emplace_back(hz, ticks);
}

void HeadlessConsole::send(int key) {
    std::lock_guard lock(mu_);
    keys_.push_back(key);
    cv_.notify_all();
}

bool HeadlessConsole::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, timeout, [&] { return finished_ || (waiting_ && keys_.empty()); });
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
