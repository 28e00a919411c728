#pragma once

#include <stdexcept>

namespace screen {

// Thrown from a key wait when the console goes away (the terminal was hung up or
// the program was told to end; a test shut its console down), so that the program
// unwinds and ends without a fault report.
struct ConsoleClosed : std::runtime_error {
    ConsoleClosed() : std::runtime_error("console closed") {}
};

class Screen;

// The back end: what shows the screen and delivers keys. The terminal console
// drives a real terminal through ncursesw; the headless console serves tests.
class Console {
  public:
    virtual ~Console() = default;
    // Shows the screen; only what changed since the last call needs sending.
    virtual void present(const Screen& screen) = 0;
    // Waits for one key and returns its code (screen/keys.h).
    virtual int read_key() = 0;
    // A key already pending, taken without waiting; 0 when none is.
    virtual int poll_key() = 0;
    // Sounds a tone of `hz` for `ticks` clock ticks (1/18.2 s each).
    virtual void tone(double hz, double ticks) = 0;
    // Whether the display shows colours.
    virtual bool is_color() const = 0;
};

}  // namespace screen
