#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "screen/screen.h"
#include "screen/term.h"

// Scopes that put back what a routine changes only for its own time on
// screen: the whole-screen save slot, a snapshot of the screen, the colour, the
// cursor shape and the terminal settings. Each puts it back when the scope is
// left, however it is left; the screen's guards can put_back() early, and the
// scope then puts back nothing more.
namespace screen {

// What a guard puts back, once: early by put_back(), else at the end of the
// scope.
class PutBackOnce {
  public:
    explicit PutBackOnce(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~PutBackOnce() { put_back(); }
    PutBackOnce(const PutBackOnce&) = delete;
    PutBackOnce& operator=(const PutBackOnce&) = delete;

    void put_back() {
        if (undo_) std::exchange(undo_, nullptr)();
    }

  private:
    std::function<void()> undo_;
};

// The whole screen in the one save slot: saved now, restored (which empties
// the slot) at the end. With Slot::keep, what a caller had in the slot is
// put back into it after the restore, instead of being lost.
class SavedScreen : public PutBackOnce {
  public:
    enum class Slot { take, keep };
    explicit SavedScreen(Term& term, Slot slot = Slot::take) : PutBackOnce(save(term, slot)) {}

  private:
    static std::function<void()> save(Term& term, Slot slot) {
        Screen::SavedSlot kept = slot == Slot::keep ? term.screen().saved_slot() : nullptr;
        term.save_screen();
        // Restoring empties the slot; with Slot::keep what the caller had comes back.
        return [&term, kept = std::move(kept)] {
            term.restore_screen();
            if (kept) term.screen().set_slot(kept);
        };
    }
};

// Every cell and the cursor position, put back without touching the save slot.
class KeptScreen : public PutBackOnce {
  public:
    explicit KeptScreen(Term& term)
        : PutBackOnce([&term, saved = term.screen().snapshot()] { term.screen().put_back(saved); }) {}
};

// The whole colour setting in force now.
class KeptColour {
  public:
    explicit KeptColour(Term& term) : term_(term), saved_(term.colour_state()) {}
    ~KeptColour() { term_.set_colour_state(saved_); }
    KeptColour(const KeptColour&) = delete;
    KeptColour& operator=(const KeptColour&) = delete;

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
