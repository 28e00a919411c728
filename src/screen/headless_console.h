#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <vector>

#include "screen/console.h"
#include "screen/screen.h"

namespace screen {

// The console for tests. The program runs on its own thread; every key wait is a
// hand-over point where the test thread reads the presented screen and sends
// keys.
class HeadlessConsole : public Console {
  public:
    explicit HeadlessConsole(bool colour = true) : colour_(colour) {}

    // Program side.
    void present(const Screen& screen) override;
    InputEvent read_event() override;
    InputEvent poll_event() override;
    void tone(double hz, double ticks) override;
    bool is_color() const override { return colour_; }
    bool has_mouse() const override;
    void set_mouse_reporting(bool on) override;
    bool mouse_reporting() const override;
    MouseState mouse_state() override;

    // Test side.
    void send(int key);
    // Sees every screen presented, on the program's thread, as it is presented;
    // for what shows between key waits. Set before the program starts.
    void watch_presents(std::function<void(const Screen&)> watch) { watch_ = std::move(watch); }
    // A mouse event as a terminal reports it: it moves the mouse state at once and
    // waits for the program's next read. Dropped (false) while mouse reporting is
    // off, as a terminal sends none then.
    bool send_mouse(const MouseEvent& event);
    // Several events that arrive together, as in one read of a terminal: all
    // are queued before the program takes the first.
    bool send_mouse_burst(std::span<const MouseEvent> events);
    // Puts the mouse where a test wants it, without an event.
    void set_mouse(const MouseState& state);
    void set_has_mouse(bool has);
    // Waits until the program waits for a key with nothing queued, or has
    // finished (see set_finished); false on timeout.
    bool wait_idle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until the screen presented last `shows` what the test looks for
    // (the program need not be waiting for a key: it may be busy under a notice).
    bool wait_presented(const std::function<bool(const Screen&)>& shows,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void set_finished();
    bool finished() const;
    Screen presented() const;
    std::vector<std::pair<double, double>> tones() const;
    void shutdown();

  private:
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<InputEvent> events_;
    MouseState mouse_;
    bool has_mouse_ = true;
    bool reporting_ = false;
    Screen presented_;
    std::function<void(const Screen&)> watch_;
    std::vector<std::pair<double, double>> tones_;
    bool colour_;
    bool waiting_ = false;
    bool finished_ = false;
    bool closed_ = false;
};

}  // namespace screen
