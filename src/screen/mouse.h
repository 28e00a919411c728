#pragma once

#include <cstdint>

namespace screen {

// Mouse buttons as bits of MouseState::buttons and MouseEvent::button, in the
// order a PC mouse driver reports them.
constexpr unsigned kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;

// One report of the mouse, in screen cells (row 0 to 24, column 0 to 79).
struct MouseEvent {
    enum class Kind { Press, Release, Move, Wheel };
    Kind kind = Kind::Move;
    int row = 0, col = 0;
    // Press and Release: the button's bit; a Release of a terminal that does not
    // say which button came up (the older encoding) has 0, meaning all of them.
    unsigned button = 0;
    // Wheel: +1 a step towards the user (down), -1 away from the user (up).
    int wheel = 0;

    bool operator==(const MouseEvent&) const = default;
};

// Where the mouse is and what is held down, as the events so far left it.
struct MouseState {
    int row = 0, col = 0;
    unsigned buttons = 0;
    int wheel = 0;             // wheel steps since the start, down positive
    std::uint64_t events = 0;  // events taken in so far; changes when the mouse did

    bool operator==(const MouseState&) const = default;
};

// The state after `event`.
inline void apply(MouseState& state, const MouseEvent& event) {
    state.row = event.row;
    state.col = event.col;
    switch (event.kind) {
        case MouseEvent::Kind::Press:
            state.buttons |= event.button;
            break;
        case MouseEvent::Kind::Release:
            state.buttons &= event.button == 0 ? 0u : ~event.button;
            break;
        case MouseEvent::Kind::Wheel:
            state.wheel += event.wheel;
            break;
        case MouseEvent::Kind::Move:
            break;
    }
    ++state.events;
}

}  // namespace screen
