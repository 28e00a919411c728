/*
 * Answers driver calls by the function number in AX, turning the device's cell reports into pixel
 * positions held within the set ranges. Position, ranges, hide count and masks last from call to
 * call until function 0 puts them back to their defaults. The device's position is taken in
 * function 3 alone, so a movement shows up once the program polls.
 */
#include "pc/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace pc {

void MouseDriver::reset() {
    x_ = kWidth / 2;
    // Rounded down to a cell edge: 200 / 2 is 100, which gives 96.
    y_ = kHeight / 2 / kCell * kCell;
    min_x_ = 0;
    max_x_ = kWidth - 1;
    min_y_ = 0;
    max_y_ = kHeight - 1;
    shown_ = -1;
    screen_mask_ = 0xFFFF;
    cursor_mask_ = 0x7700;
    // What the device said before the reset is no news.
    seen_events_ = device_.events ? device_.events() : 0;
}

// Functions 7 and 8: the range from CX to DX, either way round.
void MouseDriver::set_range(const Registers& in, int& low, int& high) {
    const int a = static_cast<std::int16_t>(in.cx), b = static_cast<std::int16_t>(in.dx);
    low = std::min(a, b);
    // Ordering the ends keeps low <= high, which std::clamp requires.
    high = std::max(a, b);
    clamp();
}

void MouseDriver::clamp() {
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

Registers MouseDriver::call(Registers in) {
    if (!device_.present || !device_.present()) return in;
    Registers out = in;
    switch (in.ax) {
        case 0x00:
            reset();
            out.ax = 0xFFFF;
            out.bx = static_cast<std::uint16_t>(device_.buttons ? device_.buttons() : 2);
            break;
        case 0x01:
            // Capped at 0, so extra shows are not saved up; two hides from 0 give -2 and need two
            // shows.
            shown_ = std::min(0, shown_ + 1);
            break;
        case 0x02:
            --shown_;
            break;
        case 0x03: {
            const PointerReport r = device_.read ? device_.read() : PointerReport{};
            // An unchanged count keeps a position set by function 4; a new one replaces it, column
            // 10 becoming x 80.
            if (r.events != seen_events_) {
                seen_events_ = r.events;
                x_ = r.col * kCell;
                y_ = r.row * kCell;
                clamp();
            }
            out.bx = static_cast<std::uint16_t>(r.buttons & 7);
            out.cx = static_cast<std::uint16_t>(x_);
            out.dx = static_cast<std::uint16_t>(y_);
            break;
        }
        case 0x04:
            x_ = static_cast<std::int16_t>(in.cx);
            y_ = static_cast<std::int16_t>(in.dx);
            clamp();
            break;
        case 0x07:
            set_range(in, min_x_, max_x_);
            break;
        case 0x08:
            set_range(in, min_y_, max_y_);
            break;
        case 0x0A:
            if (in.bx == 0) {
                screen_mask_ = in.cx;
                cursor_mask_ = in.dx;
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace pc
