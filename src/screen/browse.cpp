/*
 * Draws a table window in small steps and moves a current cell through it. Row moves shift the
 * data source through the callbacks and adjust row_pos_, while column moves change only col_ and
 * left_col_; both end in touch(), which restarts the redraw. stabilize_step() then draws the
 * headings and after them one row per call, walking the source to that row and back, so between
 * calls it stands on the current row. Column numbers are 1-based, hence the k - 1 when indexing
 * columns_.
 */
#include "screen/browse.h"

#include <algorithm>

#include "values/number_format.h"

namespace screen {

using values::Value;
using values::Date;
using values::display_number;

std::string display_value(const Value& v, int decimals) {
    if (const auto* d = std::get_if<double>(&v)) return display_number(*d, decimals);
    if (const auto* dt = std::get_if<Date>(&v)) return dt->to_string();
    return std::get<std::string>(v);
}

Browse::Browse(Term& term, int top, int left, int bottom, int right)
    : term_(term), top_(top), left_(left), bottom_(bottom), right_(right) {}

void Browse::add_column(BrowseColumn column) {
    columns_.push_back(std::move(column));
    laid_out_ = false;
    touch();
}

// Widths come from the heading and the cell of the row current at this moment, capped at the
// window; longer values in other rows are cut when drawn. With top_ 2, bottom_ 10 and a head_sep,
// data_top_ is 4 and data_rows_ 7.
void Browse::layout() {
    const int width = right_ - left_ + 1;
    for (auto& c : columns_) {
        int w = static_cast<int>(c.heading.size());
        if (c.cell) w = std::max(w, static_cast<int>(display_value(c.cell()).size()));
        c.width = std::min(w, width);
    }
    data_top_ = top_ + 1 + (head_sep.empty() ? 0 : 1);
    data_rows_ = std::max(0, bottom_ - data_top_ + 1);
    laid_out_ = true;
}

int Browse::visible_right_col() const {
    const int width = right_ - left_ + 1;
    const int sep = static_cast<int>(col_sep.size());
    int used = 0, last = left_col_;
    // The first column counts even if nothing else fits. In a window 20 wide, widths 8, 6 and 7
    // with a one-character separator use 8, 15, then 23, so column 2 is the last.
    for (int k = left_col_; k <= static_cast<int>(columns_.size()); ++k) {
        int need = columns_[static_cast<std::size_t>(k - 1)].width + (k > left_col_ ? sep : 0);
        if (used + need > width && k > left_col_) break;
        used += need;
        last = k;
    }
    return last;
}

// Scrolls left at once, but right one column at a time, since each column dropped on the left
// changes how many fit.
void Browse::ensure_visible() {
    if (col_ < left_col_) left_col_ = col_;
    while (col_ > visible_right_col() && left_col_ < col_) ++left_col_;
}

std::string Browse::cell_text(const Value& v, int width) const {
    std::string s = display_value(v);
    if (static_cast<int>(s.size()) >= width) return s.substr(0, static_cast<std::size_t>(width));
    std::string pad(static_cast<std::size_t>(width) - s.size(), ' ');
    return std::holds_alternative<double>(v) ? pad + s : s + pad;
}

void Browse::draw_headings() {
    const auto& colours = term_.colours();
    Screen& scr = term_.screen();
    scr.fill(top_, left_, top_, right_, ' ', colours.standard);
    if (!head_sep.empty()) scr.fill(top_ + 1, left_, top_ + 1, right_, ' ', colours.standard);
    for_each_visible([&](int k, int x, int sep_x) {
        const auto& c = columns_[static_cast<std::size_t>(k - 1)];
        if (sep_x >= 0 && !head_sep.empty()) scr.write(top_ + 1, sep_x, head_sep, colours.standard);
        scr.write(top_, x, c.heading.substr(0, static_cast<std::size_t>(c.width)),
                  colours.standard);
        if (!head_sep.empty()) {
            // head_sep is written whole between columns, while its first byte alone is repeated
            // under each heading.
            auto line = static_cast<std::uint8_t>(head_sep[0]);
            scr.fill(top_ + 1, x, top_ + 1, std::min(x + c.width - 1, right_), line,
                     colours.standard);
        }
    });
}

void Browse::for_each_visible(const std::function<void(int, int, int)>& draw) const {
    const int sep = static_cast<int>(col_sep.size());
    int x = left_;
    const int last = visible_right_col();
    for (int k = left_col_; k <= last; ++k) {
        int sep_x = -1;
        if (k > left_col_) {
            sep_x = x;
            x += sep;
        }
        draw(k, x, sep_x);
        x += columns_[static_cast<std::size_t>(k - 1)].width;
    }
}

bool Browse::stabilize_step() {
    if (stable_) return true;
    if (!laid_out_) layout();
    if (columns_.empty() || !skip) {
        stable_ = true;
        return true;
    }
    const auto& colours = term_.colours();
    Screen& scr = term_.screen();
    if (next_row_ == 0) {
        // Put the window where the current row can stand at row_pos_.
        row_pos_ = std::clamp(row_pos_, 1, std::max(1, data_rows_));
        // Probes how many rows exist above, then returns. With row_pos_ 5 and only two rows above,
        // skip(-4) gives -2, row_pos_ becomes 3 and skip(2) restores the current row.
        long up = skip(-(row_pos_ - 1));
        row_pos_ = static_cast<int>(-up) + 1;
        skip(-up);
        draw_headings();
        next_row_ = 1;
        return false;
    }
    if (next_row_ <= data_rows_) {
        const int r = next_row_++;
        const int y = data_top_ + r - 1;
        scr.fill(y, left_, y, right_, ' ', colours.standard);
        long want = r - row_pos_;
        long moved = skip(want);
        // A short move means the data ends before this window row, which then stays blank.
        if (moved == want) {
            for_each_visible([&](int k, int x, int sep_x) {
                const auto& c = columns_[static_cast<std::size_t>(k - 1)];
                if (sep_x >= 0) scr.write(y, sep_x, col_sep, colours.standard);
                std::uint8_t attr =
                    (r == row_pos_ && k == col_) ? colours.enhanced : colours.standard;
                scr.write(y, x, cell_text(c.cell(), c.width), attr);
            });
        }
        // Undoes the move, even a partial one, because the next step counts its distance from the
        // current row again.
        skip(-moved);
        return false;
    }
    stable_ = true;
    return true;
}

void Browse::up() {
    if (!laid_out_) layout();
    // At the window's top edge row_pos_ stays 1 and the rows scroll instead; if the source did not
    // move, neither changes.
    if (skip(-1) != 0 && row_pos_ > 1) --row_pos_;
    touch();
}

void Browse::down() {
    if (!laid_out_) layout();
    if (skip(1) != 0 && row_pos_ < data_rows_) ++row_pos_;
    touch();
}

void Browse::page_down() {
    if (!laid_out_) layout();
    long moved = skip(data_rows_);
    // A full page keeps the window row. With 10 data rows, row_pos_ 4 and only 3 rows left, the
    // highlight drops to row 7.
    if (moved < data_rows_) row_pos_ = std::min(data_rows_, row_pos_ + static_cast<int>(moved));
    touch();
}

void Browse::page_up() {
    if (!laid_out_) layout();
    long moved = skip(-data_rows_);
    // moved is negative or zero here, so adding it raises the highlight: row 4 with moved -2
    // becomes row 2.
    if (-moved < data_rows_) row_pos_ = std::max(1, row_pos_ + static_cast<int>(moved));
    touch();
}

void Browse::top() {
    if (!laid_out_) layout();
    go_top();
    row_pos_ = 1;
    touch();
}

void Browse::bottom() {
    if (!laid_out_) layout();
    go_bottom();
    // Asks for the last window row; when the table is shorter than the window, the first redraw
    // step lowers this to the rows that exist.
    row_pos_ = std::max(1, data_rows_);
    touch();
}

void Browse::right() {
    if (!laid_out_) layout();
    if (col_ < static_cast<int>(columns_.size())) ++col_;
    ensure_visible();
    touch();
}

void Browse::left() {
    if (!laid_out_) layout();
    if (col_ > 1) --col_;
    ensure_visible();
    touch();
}

void Browse::home() {
    if (!laid_out_) layout();
    col_ = left_col_;
    touch();
}

void Browse::end() {
    if (!laid_out_) layout();
    col_ = visible_right_col();
    touch();
}

void Browse::pan_home() {
    if (!laid_out_) layout();
    col_ = left_col_ = 1;
    touch();
}

void Browse::pan_end() {
    if (!laid_out_) layout();
    col_ = static_cast<int>(columns_.size());
    ensure_visible();
    touch();
}

}  // namespace screen
