#pragma once

#include <cstdint>
#include <functional>

#include "pc/registers.h"

namespace pc {

// What a pointing device tells its driver, in text cells.
struct PointerReport {
    int row = 0, col = 0;
    unsigned buttons = 0;      // bit 0 left, bit 1 right, bit 2 middle
    std::uint64_t events = 0;  // changes whenever the device moved or a button changed
};

// A PC mouse driver (INT 33h) on the 80 × 25 text screen: positions in pixels of
// the 640 × 200 virtual screen, a text cell 8 × 8 of them. It keeps its own
// pointer position (which function 4 sets) and takes the device's whenever the
// device reports something new.
class MouseDriver {
  public:
    struct Device {
        std::function<bool()> present;        // a mouse is there to drive
        std::function<int()> buttons;         // how many it has (2 when it does not say)
        std::function<PointerReport()> read;  // where it is and what it holds now
        // The device's event count alone (PointerReport::events), without reading it.
        std::function<std::uint64_t()> events;
    };
    static constexpr int kWidth = 640, kHeight = 200, kCell = 8;

    explicit MouseDriver(Device device) : device_(std::move(device)) {}

    // One call: AX the function. Without a mouse the registers come back as
    // they went in, as from a vector that nobody serves.
    Registers call(Registers in);

    bool cursor_shown() const { return shown_ == 0; }
    std::uint16_t screen_mask() const { return screen_mask_; }
    std::uint16_t cursor_mask() const { return cursor_mask_; }
    int x() const { return x_; }
    int y() const { return y_; }

  private:
    void reset();
    void clamp();
    void set_range(const Registers& in, int& low, int& high);

    Device device_;
    int x_ = kWidth / 2, y_ = kHeight / 2 / kCell * kCell;
    int min_x_ = 0, max_x_ = kWidth - 1, min_y_ = 0, max_y_ = kHeight - 1;
    int shown_ = -1;  // the cursor shows at 0; each hide counts one down
    std::uint16_t screen_mask_ = 0xFFFF, cursor_mask_ = 0x7700;
    std::uint64_t seen_events_ = 0;
};

}  // namespace pc
