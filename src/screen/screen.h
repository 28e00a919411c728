#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

constexpr int kRows = 25;
constexpr int kCols = 80;

// One character cell: a code-page-437 byte and a PC text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { None, Normal, Insert };

// The 25 x 80 character screen with its cursor and the one whole-screen save
// slot. Drawing only writes into this buffer; a console shows it on demand.
class Screen {
  public:
    Screen();

    // A cell; a position off the screen reads as a blank in the default colours.
    const Cell& at(int row, int col) const;
    void set(int row, int col, Cell cell);

    // Writes text from (row, col) on, clipped at the end of the row.
    void write(int row, int col, std::string_view text, std::uint8_t attr);
    // Fills the rectangle (inclusive corners, clipped to the screen).
    void fill(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr);
    // A box of eight border characters (top-left, top, top-right, right,
    // bottom-right, bottom, bottom-left, left) and an optional fill; a one-row box
    // is a line of the top character.
    void box(int top, int left, int bottom, int right, std::string_view border, std::uint8_t attr,
             std::optional<std::uint8_t> fill_char);

    // Rectangle read and write as (character, attribute) pairs, row by row.
    std::vector<Cell> read_rect(int top, int left, int bottom, int right) const;
    void write_rect(int top, int left, int bottom, int right, const std::vector<Cell>& cells);

    // Whole-screen save slot: saving copies every cell and the cursor position;
    // restoring writes them back and empties the slot; an empty slot does nothing.
    void save();
    void restore();
    bool slot_full() const { return slot_ != nullptr; }

    // Every cell and the cursor position, for a routine that puts back what it
    // covered without touching the save slot.
    struct Snapshot {
        std::array<Cell, kRows * kCols> cells;
        int row, col;
    };
    Snapshot snapshot() const { return {cells_, cursor_row_, cursor_col_}; }
    void put_back(const Snapshot& s);
    // The save slot as it is held, shared and never changed in place: keeping
    // it aside and putting it back copies no cells. Empty when nothing is saved.
    using SavedSlot = std::shared_ptr<const Snapshot>;
    SavedSlot saved_slot() const { return slot_; }
    void set_slot(SavedSlot s) { slot_ = std::move(s); }
    // What the slot holds, as a value to compare.
    std::optional<Snapshot> slot() const {
        return slot_ ? std::optional<Snapshot>(*slot_) : std::nullopt;
    }

    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    void set_cursor(int row, int col);
    CursorShape cursor_shape() const { return cursor_shape_; }
    void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

    // For tests and diagnostics: a row's characters, as code-page-437 bytes / UTF-8.
    std::string row_text(int row) const;
    std::string row_utf8(int row) const;
    // `length` characters from (row, col), as UTF-8.
    std::string text_at(int row, int col, int length) const;

    bool operator==(const Screen& other) const;

  private:
    static int index(int row, int col) { return row * kCols + col; }
    std::array<Cell, kRows * kCols> cells_{};
    int cursor_row_ = 0, cursor_col_ = 0;
    CursorShape cursor_shape_ = CursorShape::Normal;
    // Held apart from the cells, and shared by the copies a console keeps of
    // the screen: the slot is written anew on each save, never changed in place.
    SavedSlot slot_;
};

}  // namespace screen
