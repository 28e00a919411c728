#pragma once

#include <optional>
#include <utility>

#include "screen/screen.h"
#include "screen/term.h"

// Scopes that put back what a routine changes only for its own time on
// screen: the whole-screen save slot, a snapshot of the screen, the colour, the
// cursor shape and the terminal settings. Each puts it back when the scope is
// left, however it is left; put_back() does so early and the scope then puts
// back nothing more.
namespace screen {

// The whole screen in the one save slot: saved now, restored (which empties
// the slot) at the end. With Slot::keep, what a caller had in the slot is
// put back into it after the restore, instead of being lost.
class SavedScreen {
  public:
    enum class Slot { take, keep };
    explicit SavedScreen(Term& term, Slot slot = Slot::take) : term_(term) {
        if (slot == Slot::keep) kept_ = term.screen().slot();
        term.save_screen();
    }
    ~SavedScreen() { put_back(); }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

    void put_back() {
        if (done_) return;
        done_ = true;
        term_.restore_screen();
        if (kept_) term_.screen().set_slot(std::move(*kept_));
    }

  private:
    Term& term_;
    std::optional<std::optional<Screen::Snapshot>> kept_;
    bool done_ = false;
};

// Every cell and the cursor position, put back without touching the save slot.
class KeptScreen {
  public:
    explicit KeptScreen(Term& term) : term_(term), saved_(term.screen().snapshot()) {}
    ~KeptScreen() { put_back(); }
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;

    void put_back() {
        if (done_) return;
        done_ = true;
        term_.screen().put_back(saved_);
    }

  private:
    Term& term_;
    Screen::Snapshot saved_;
    bool done_ = false;
};

// The whole colour setting in force now.
class KeptColour {
  public:
    explicit KeptColour(Term& term) : term_(term), saved_(term.colour_state()) {}
    ~KeptColour() { put_back(); }
    KeptColour(const KeptColour&) = delete;
    KeptColour& operator=(const KeptColour&) = delete;

    // Puts the colour back now and keeps guarding it.
    void put_back() { term_.set_colour_state(saved_); }

  private:
    Term& term_;
    Term::ColourState saved_;
};

// The cursor shape: shown as `during` (the shape in force when not given) for
// the scope, then `after` (the shape in force before when not given).
class CursorFor {
  public:
    explicit CursorFor(Term& term, std::optional<CursorShape> during = std::nullopt,
                       std::optional<CursorShape> after = std::nullopt)
        : term_(term), after_(after.value_or(term.cursor_shape())) {
        if (during) term.set_cursor_shape(*during);
    }
    ~CursorFor() { term_.set_cursor_shape(after_); }
    CursorFor(const CursorFor&) = delete;
    CursorFor& operator=(const CursorFor&) = delete;

  private:
    Term& term_;
    CursorShape after_;
};

// One of the terminal settings (a member of Settings) or another value of the
// run: set to `during` when given, put back to its value before at the end.
template <typename T>
class Kept {
  public:
    explicit Kept(T& value) : value_(value), saved_(value) {}
    Kept(T& value, T during) : value_(value), saved_(value) { value_ = std::move(during); }
    ~Kept() { value_ = saved_; }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

  private:
    T& value_;
    T saved_;
};

}  // namespace screen
