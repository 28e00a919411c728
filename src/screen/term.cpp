/*
 * Joins the screen buffer, the keyboard, the mouse and the hot keys into one waiting loop over a
 * console. Drawing changes only the buffer, and wait_raw presents it before it blocks on the
 * console. Fed keys come before console events, mouse_key turns mouse events into keys, and
 * wait_key runs the action of a bound key instead of returning it. Routine objects push and pop
 * the frames that tell an action which routine was waiting, so they must nest like scopes.
 */
#include "screen/term.h"

#include <exception>

#include "screen/cp437.h"
#include "screen/keys.h"

namespace screen {

Term::Term(Console& console) : console_(console) {
    set_colour("");
}

void Term::set_colour(std::string_view text) {
    colours_ = parse_colour(text, colours_);
    // An empty text is recorded as kDefaultColour, so colour() gives the default's own string.
    colour_string_ = text.empty() ? std::string(kDefaultColour) : std::string(text);
}

void Term::say(int row, int col, std::string_view text) {
    say(row, col, text, colours_.standard);
}

void Term::say(int row, int col, std::string_view text, std::uint8_t attr) {
    screen_.write(row, col, text, attr);
    // The full length counts even where the text was clipped: 10 characters at column 75 ask for
    // column 85, and set_cursor holds the cursor at 79.
    screen_.set_cursor(row, col + static_cast<int>(text.size()));
}

void Term::say_colour(int row, int col, std::string_view text, std::string_view colour) {
    say(row, col, text, parse_colour(colour, colours_).standard);
}

void Term::clear(int top, int left, int bottom, int right) {
    screen_.fill(top, left, bottom, right, ' ', colours_.standard);
    screen_.set_cursor(top, left);
}

void Term::cls() {
    clear(0, 0, kRows - 1, kCols - 1);
    screen_.set_cursor(0, 0);
}

void Term::double_box(int top, int left, int bottom, int right) {
    // Screen::box picks border characters by byte, so the frame is converted to one byte each,
    // once, on the first call.
    static const std::string border = cp437("╔═╗║╝═╚║");
    screen_.box(top, left, bottom, right, border, colours_.standard, ' ');
}

void Term::single_box(int top, int left, int bottom, int right) {
    static const std::string border = cp437("┌─┐│┘─└│");
    screen_.box(top, left, bottom, right, border, colours_.standard, ' ');
}

MouseMap wheel_keys(int up, int down) {
    return [up, down](const MouseEvent& e) {
        if (e.kind != MouseEvent::Kind::Wheel || e.wheel == 0) return 0;
        // One event gives one key however many steps it carries: a wheel value of 3 is a single
        // `down`.
        return e.wheel > 0 ? down : up;
    };
}

void Term::set_mouse_use(bool on) {
    mouse_use_ = on;
    console_.set_mouse_reporting(on && console_.has_mouse());
}

// The right button is tested before the map, so it gives Esc even in a wait without one. Releases,
// moves and the middle button give 0 and leave `asked` alone.
int Term::mouse_key(const MouseEvent& e, const MouseMap& mouse, bool& asked) const {
    if (!mouse_use_) return 0;
    const bool press = e.kind == MouseEvent::Kind::Press;
    if (press && e.button == kMouseRight) return key::Esc;
    if (!mouse || !((press && e.button == kMouseLeft) || e.kind == MouseEvent::Kind::Wheel))
        return 0;
    asked = true;
    return mouse(e);
}

int Term::inkey(const MouseMap& mouse) {
    int k = 0;
    bool from_mouse = false;
    if (!buffer_.empty()) {
        k = buffer_.front();
        buffer_.pop_front();
    } else {
        bool asked = false;
        // Events that stand for no key are used up here; the first that gives a key ends the loop,
        // and later ones stay with the console for the next call.
        for (InputEvent e = console_.poll_event(); !e.empty(); e = console_.poll_event()) {
            from_mouse = e.key == 0;
            k = e.key != 0 ? e.key : mouse_key(*e.mouse, mouse, asked);
            if (k != 0) break;
        }
    }
    if (k != 0) {
        last_key_ = k;
        last_from_mouse_ = from_mouse;
    }
    return k;
}

int Term::wait_raw(const MouseMap& mouse) {
    // A fed key is taken without presenting the screen; inkey records it as the last key, not from
    // the mouse.
    if (!buffer_.empty()) return inkey();
    for (;;) {
        present();
        // Mouse events that stand for no key are passed; each that the screen was
        // asked about is shown before the next, as the screen may have drawn.
        bool asked = false;
        int k = 0;
        bool from_mouse = false;
        // A move or release goes round this inner loop without a repaint. A click the map answered
        // with 0 has set `asked`, so it leaves the loop and the screen is presented again.
        do {
            const InputEvent e = console_.read_event();
            from_mouse = e.key == 0;
            k = e.key != 0 ? e.key : e.mouse ? mouse_key(*e.mouse, mouse, asked) : 0;
        } while (k == 0 && !asked);
        if (k != 0) {
            last_from_mouse_ = from_mouse;
            return last_key_ = k;
        }
    }
}

int Term::wait_key(std::string_view var, const std::function<void()>& before_hotkey,
                   const std::function<void()>& after_hotkey, const MouseMap& mouse) {
    for (;;) {
        int k = wait_raw(mouse);
        if (!bound(k)) return k;
        // The order matters: the caller stores its state before the action looks at it, and
        // repairs its display after the action, before the next turn presents the screen.
        if (before_hotkey) before_hotkey();
        serve_hotkey(k, var);
        if (after_hotkey) after_hotkey();
    }
}

int Term::wait_key_echo(std::string_view var) {
    int k = wait_key(var);
    // Control codes, function keys and ShiftTab (271) are returned without being drawn.
    if (k >= 32 && k < 256) {
        const char ch = static_cast<char>(k);
        say(screen_.cursor_row(), screen_.cursor_col(), std::string_view(&ch, 1));
    }
    return k;
}

// The action is copied out of the table before it runs, so it may rebind or unbind its own key
// without destroying the function being executed.
bool Term::serve_hotkey(int key, std::string_view var) {
    auto it = hotkeys_.find(key);
    if (it == hotkeys_.end()) return false;
    // The action draws over the screen and puts back what it covered; the
    // waiting routine's saved screen must survive it, so the slot is kept aside.
    HotKeyAction action = it->second;
    Screen::SavedSlot kept_slot = screen_.saved_slot();
    action(context(var));
    screen_.set_slot(std::move(kept_slot));
    return true;
}

HotKeyContext Term::context(std::string_view var) const {
    HotKeyContext ctx;
    if (!frames_.empty()) {
        ctx.routine = frames_.back().name;
        ctx.line = frames_.back().line;
    }
    ctx.var = std::string(var);
    return ctx;
}

Routine::Routine(Term& term, const char* name, int line)
    : term_(term), exceptions_(std::uncaught_exceptions()) {
    // A routine that starts with no exception in flight means any earlier one
    // was handled: its chain is history.
    if (exceptions_ == 0) term_.unwound().clear();
    term_.push_frame(name, line);
}

// More exceptions in flight than at the start means this scope is being unwound, so its frame is
// recorded before it is popped. A routine started inside a destructor during unwinding begins at 1
// and, ending normally, still sees 1, so it records nothing.
Routine::~Routine() {
    if (std::uncaught_exceptions() > exceptions_) term_.unwound().push_back(term_.frames().back());
    term_.pop_frame();
}

// The line goes to the innermost frame, which is this routine's own only while no later Routine is
// alive.
void Routine::at(int line) {
    term_.set_line(line);
}

}  // namespace screen
