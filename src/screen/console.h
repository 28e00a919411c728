#pragma once

#include <optional>
#include <stdexcept>

#include "screen/mouse.h"

namespace screen {

// Thrown from a key wait when the console goes away (the terminal was hung up or
// the program was told to end; a test shut its console down), so that the program
// unwinds and ends without a fault report.
struct ConsoleClosed : std::runtime_error {
    ConsoleClosed() : std::runtime_error("console closed") {}
};

class Screen;

// One piece of input: a key (its code, screen/keys.h) or a mouse event. An
// empty event (no key, no mouse) means nothing was waiting.
struct InputEvent {
    int key = 0;
    std::optional<MouseEvent> mouse;

    bool empty() const { return key == 0 && !mouse; }
};

// The back end: what shows the screen and delivers keys and the mouse. The
// terminal console drives a real terminal through ncursesw; the headless console
// serves tests.
class Console {
  public:
    virtual ~Console() = default;
    // Shows the screen; only what changed since the last call needs sending.
    virtual void present(const Screen& screen) = 0;
    // Waits for one key or mouse event. Mouse events come only while mouse
    // reporting is on.
    virtual InputEvent read_event() = 0;
    // An event already pending, taken without waiting; empty when none is.
    virtual InputEvent poll_event() = 0;
    // Sounds a tone of `hz` for `ticks` clock ticks (1/18.2 s each).
    virtual void tone(double hz, double ticks) = 0;
    // Whether the display shows colours.
    virtual bool is_color() const = 0;

    // Whether this console can report a mouse at all.
    virtual bool has_mouse() const = 0;
    // Mouse reporting is off until something switches it on; while it is off the
    // mouse state stands still.
    virtual void set_mouse_reporting(bool on) = 0;
    virtual bool mouse_reporting() const = 0;
    // The mouse as the events that arrived so far left it, taking in what has
    // arrived without waiting; keys that arrived meanwhile stay for the next read.
    virtual MouseState mouse_state() = 0;

    // Waits for a key; mouse events meanwhile only move the mouse state.
    int read_key() {
        for (;;) {
            const InputEvent e = read_event();
            if (e.key != 0) return e.key;
        }
    }
    // A key already pending, 0 when none is; mouse events before it are passed.
    int poll_key() {
        for (;;) {
            const InputEvent e = poll_event();
            if (e.key != 0 || !e.mouse) return e.key;
        }
    }
};

}  // namespace screen
