/*
 * Keeps the 25 by 80 character screen as one array of cells, row after row, and draws, copies and
 * saves it purely in memory. The drawing routines drop what falls off the screen, so callers may
 * pass positions outside it. The save slot holds a shared snapshot that is not modified: save
 * replaces it, and restore copies it back through put_back and lets go of it.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/cp437.h"

namespace screen {

namespace {
// Both bounds matter: without the column test, (3, 80) would index cell 320, which is the first
// cell of row 4.
bool on_screen(int row, int col) {
    return row >= 0 && row < kRows && col >= 0 && col < kCols;
}
}  // namespace

Screen::Screen() {
    cells_.fill(Cell{});
}

const Cell& Screen::at(int row, int col) const {
    static const Cell kOffScreen{};
    return on_screen(row, col) ? cells_[index(row, col)] : kOffScreen;
}

void Screen::set(int row, int col, Cell cell) {
    if (on_screen(row, col)) cells_[index(row, col)] = cell;
}

void Screen::write(int row, int col, std::string_view text, std::uint8_t attr) {
    if (row < 0 || row >= kRows) return;
    for (char c : text) {
        if (col >= kCols) break;
        // Characters left of column 0 still use up a column: "ABCD" written at column -2 shows C
        // in column 0 and D in column 1.
        if (col >= 0) cells_[index(row, col)] = Cell{static_cast<std::uint8_t>(c), attr};
        ++col;
    }
}

void Screen::fill(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr) {
    // Clipping can leave a corner past its opposite, as with left 90 and right cut to 79; the
    // loops then draw nothing.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1);
    right = std::min(right, kCols - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) cells_[index(r, c)] = Cell{ch, attr};
}

void Screen::box(int top, int left, int bottom, int right, std::string_view border,
                 std::uint8_t attr, std::optional<std::uint8_t> fill_char) {
    if (border.size() < 8) return;
    auto b = [&](int k) { return static_cast<std::uint8_t>(border[static_cast<std::size_t>(k)]); };
    if (top == bottom) {
        for (int c = left; c <= right; ++c) set(top, c, Cell{b(1), attr});
        return;
    }
    // The fill stays strictly inside the frame; a box two rows high has no inside, so nothing is
    // filled.
    if (fill_char) fill(top + 1, left + 1, bottom - 1, right - 1, *fill_char, attr);
    for (int c = left + 1; c < right; ++c) {
        set(top, c, Cell{b(1), attr});
        set(bottom, c, Cell{b(5), attr});
    }
    for (int r = top + 1; r < bottom; ++r) {
        set(r, left, Cell{b(7), attr});
        set(r, right, Cell{b(3), attr});
    }
    set(top, left, Cell{b(0), attr});
    set(top, right, Cell{b(2), attr});
    set(bottom, right, Cell{b(4), attr});
    set(bottom, left, Cell{b(6), attr});
}

// Off-screen cells are read as blanks rather than skipped, so write_rect with the same corners
// puts each cell back in its own place.
std::vector<Cell> Screen::read_rect(int top, int left, int bottom, int right) const {
    std::vector<Cell> out;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) out.push_back(on_screen(r, c) ? at(r, c) : Cell{});
    return out;
}

void Screen::write_rect(int top, int left, int bottom, int right, const std::vector<Cell>& cells) {
    std::size_t k = 0;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right && k < cells.size(); ++c) set(r, c, cells[k++]);
}

void Screen::save() {
    // A fresh snapshot is made because copies of the screen, or a holder of saved_slot, may still
    // share the old one. The cursor shape is not part of it.
    auto s = std::make_shared<Snapshot>();
    s->cells = cells_;
    s->row = cursor_row_;
    s->col = cursor_col_;
    slot_ = std::move(s);
}

void Screen::restore() {
    if (!slot_) return;
    put_back(*slot_);
    slot_.reset();
}

void Screen::put_back(const Snapshot& s) {
    cells_ = s.cells;
    cursor_row_ = s.row;
    cursor_col_ = s.col;
}

void Screen::set_cursor(int row, int col) {
    cursor_row_ = std::clamp(row, 0, kRows - 1);
    cursor_col_ = std::clamp(col, 0, kCols - 1);
}

std::string Screen::row_text(int row) const {
    std::string s;
    for (int c = 0; c < kCols; ++c) s += static_cast<char>(at(row, c).ch);
    return s;
}

std::string Screen::row_utf8(int row) const {
    return to_utf8(row_text(row));
}

std::string Screen::text_at(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length && c < kCols; ++c) s += static_cast<char>(at(row, c).ch);
    return to_utf8(s);
}

// The save slot is left out, so screens that look alike are equal whatever they have saved.
bool Screen::operator==(const Screen& other) const {
    return cells_ == other.cells_ && cursor_row_ == other.cursor_row_ &&
           cursor_col_ == other.cursor_col_ && cursor_shape_ == other.cursor_shape_;
}

}  // namespace screen
