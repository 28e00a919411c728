#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/colour.h"
#include "screen/console.h"
#include "screen/screen.h"

namespace screen {

// What a hot-key action is told: the routine that was waiting, its line, and the
// field or menu variable it was waiting on.
struct HotKeyContext {
    std::string routine;
    int line = 0;
    std::string var;
};
using HotKeyAction = std::function<void(const HotKeyContext&)>;

// What a screen makes of the mouse during one of its waits. It is told the left
// clicks (button presses) and the wheel's steps, and answers with the key the event
// stands for, or 0 for none (having acted on it itself, or because it hit nothing).
// A right click never reaches it: it is Esc in every wait.
using MouseMap = std::function<int(const MouseEvent&)>;

// A map that turns each step of the wheel into a key: towards the user `down`,
// away from the user `up`.
MouseMap wheel_keys(int up, int down);

// Whether a mouse event falls on the `width` cells from row, col.
inline bool hits(const MouseEvent& event, int row, int col, int width) {
    return event.row == row && event.col >= col && event.col < col + width;
}

// Run-wide settings of the layer.
struct Settings {
    bool wrap = false;     // light-bar menus wrap at the ends
    bool century = false;  // four-digit years
    bool fixed = false;    // numbers shown with `decimals` decimals
    int decimals = 2;
    bool status = true;    // status line on row 0 (this program switches it off)
    int message_row = -1;  // light-bar menu message row, -1 for none
    bool message_center = false;
    bool confirm = false;  // a field typed full waits for Enter
};

// A routine frame: the name of a screen routine and the line it is at. The stack
// of frames names the waiting routine for hot keys and gives the chain of
// calling routines when a fault is reported.
struct Frame {
    std::string name;
    int line = 0;
};

// The character screen and keyboard layer: the screen buffer, the current
// colours, the key buffer, the hot-key table and the one wait every menu, field
// entry and key wait goes through.
class Term {
  public:
    explicit Term(Console& console);

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Console& console() { return console_; }
    Settings& settings() { return settings_; }

    // Colours.
    void set_colour(std::string_view text);
    const std::string& colour() const { return colour_string_; }
    const ColourSpec& colours() const { return colours_; }
    // The whole colour setting, to put back exactly what was in force: a colour
    // string naming fewer than five pairs keeps the others from before it.
    struct ColourState {
        std::string text;
        ColourSpec attrs;
    };
    ColourState colour_state() const { return {colour_string_, colours_}; }
    void set_colour_state(const ColourState& state) {
        colour_string_ = state.text;
        colours_ = state.attrs;
    }
    bool is_color() const { return console_.is_color(); }

    // Drawing, in the standard colour unless an attribute is given. The cursor
    // ends after the text, as the old screen writes left it.
    void say(int row, int col, std::string_view text);
    void say(int row, int col, std::string_view text, std::uint8_t attr);
    // A text in the standard colour of another colour string (an "@ SAY COLOR").
    void say_colour(int row, int col, std::string_view text, std::string_view colour);
    void clear(int top, int left, int bottom, int right);
    void cls();
    void double_box(int top, int left, int bottom, int right);  // frame with blank fill
    void single_box(int top, int left, int bottom, int right);  // one row: a line of "─"
    void set_cursor(int row, int col) { screen_.set_cursor(row, col); }
    void set_cursor_shape(CursorShape shape) { screen_.set_cursor_shape(shape); }
    CursorShape cursor_shape() const { return screen_.cursor_shape(); }
    void save_screen() { screen_.save(); }
    void restore_screen() { screen_.restore(); }
    void tone(double hz, double ticks) { console_.tone(hz, ticks); }

    // Keys. The buffer is read before the console, so a screen can feed
    // keystrokes that the next wait takes.
    void feed(int key) { buffer_.push_back(key); }
    void clear_buffer() { buffer_.clear(); }
    // A key without waiting (0 when none); hot keys are not served. The mouse
    // events that arrived meanwhile go through `mouse` (see MouseMap).
    int inkey(const MouseMap& mouse = {});
    // Waits for a key; hot keys are not served.
    int wait_raw(const MouseMap& mouse = {});
    // Waits for a key, serving hot keys: a bound key runs its action with the
    // hot-key context and the wait goes on. `var` names the field or menu variable.
    // `before_hotkey` runs first (a field stores its edit, a menu its item). The
    // mouse goes through `mouse` for this wait alone, not for the waits of a hot
    // key's action.
    int wait_key(std::string_view var = {}, const std::function<void()>& before_hotkey = {},
                 const std::function<void()>& after_hotkey = {}, const MouseMap& mouse = {});
    // The same wait, echoing a printable key at the cursor, as a "press any key"
    // prompt that shows what was typed.
    int wait_key_echo(std::string_view var = {});
    int last_key() const { return last_key_; }
    // The last key stood for a mouse event (a wheel step, a click the screen's
    // map turned into a key), not a key typed.
    bool last_key_from_mouse() const { return last_from_mouse_; }
    // Shows the screen on the console; done before every wait.
    void present() { console_.present(screen_); }

    // Mouse use for the run. On, with a console that has a mouse, the console
    // reports the mouse from now on and the waits take its clicks and wheel; off,
    // the console's mouse reporting is switched off and stays so (the terminal
    // keeps the mouse for its own selection and paste). On until set.
    void set_mouse_use(bool on);
    bool mouse_use() const { return mouse_use_; }

    // Hot keys.
    void bind(int key, HotKeyAction action) { hotkeys_[key] = std::move(action); }
    void unbind(int key) { hotkeys_.erase(key); }
    bool bound(int key) const { return hotkeys_.count(key) != 0; }
    // Runs the action bound to `key`, if any; true when one ran.
    bool serve_hotkey(int key, std::string_view var);

    // Routine frames.
    void push_frame(std::string name, int line) { frames_.push_back({std::move(name), line}); }
    void pop_frame() { frames_.pop_back(); }
    void set_line(int line) {
        if (!frames_.empty()) frames_.back().line = line;
    }
    const std::vector<Frame>& frames() const { return frames_; }
    HotKeyContext context(std::string_view var) const;
    // Frames recorded while an exception unwound them, innermost first.
    std::vector<Frame>& unwound() { return unwound_; }

  private:
    Console& console_;
    Screen screen_;
    Settings settings_;
    std::string colour_string_;
    ColourSpec colours_;
    std::deque<int> buffer_;
    std::map<int, HotKeyAction> hotkeys_;
    std::vector<Frame> frames_;
    std::vector<Frame> unwound_;
    int last_key_ = 0;
    bool last_from_mouse_ = false;
    bool mouse_use_ = true;

    // The key a mouse event stands for in a wait with `mouse`, 0 for none; `asked`
    // is set when the screen's map was asked (it may have drawn).
    int mouse_key(const MouseEvent& event, const MouseMap& mouse, bool& asked) const;
};

// Marks a screen routine for the length of a scope.
class Routine {
  public:
    // The frame's line is the caller's, or one given outright. (__builtin_LINE
    // gives the caller's line in GCC and in every Clang the fuzz build may use;
    // std::source_location needs Clang 15 over libstdc++.)
    Routine(Term& term, const char* name, int line = __builtin_LINE());
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Records the line the routine has reached (the caller's line).
    void at(int line = __builtin_LINE());

  private:
    Term& term_;
    int exceptions_;
};

}  // namespace screen
