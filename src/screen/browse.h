#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/term.h"
#include "values/value.h"

namespace screen {

// One column of a table browse: its heading and the accessor that yields the
// cell of the data source's current row.
struct BrowseColumn {
    std::string heading;
    std::function<values::Value()> cell;
    int width = 0;  // laid out on the first redraw
};

// A table browse: rows of cells under column headings in a rectangle, the
// current cell in the enhanced colour. The owner moves it and supplies the data
// source through three callbacks; the browse redraws step by step so that the
// owner can stop a redraw when a key arrives.
class Browse {
  public:
    Browse(Term& term, int top, int left, int bottom, int right);

    // Data source: skip(n) moves the current row by up to n rows and returns how
    // many it moved; go_top / go_bottom jump to the ends.
    std::function<long(long)> skip;
    std::function<void()> go_top;
    std::function<void()> go_bottom;
    std::string head_sep;  // e.g. "═╤═" in code page 437; empty: no line
    std::string col_sep = " ";

    void add_column(BrowseColumn column);

    void up();
    void down();
    void page_up();
    void page_down();
    void top();
    void bottom();
    void left();
    void right();
    void home();      // leftmost column on the screen
    void end();       // rightmost column on the screen
    void pan_home();  // first column
    void pan_end();   // last column
    void refresh_all() { touch(); }

    // Draws one more step (one row); true when the display is complete.
    bool stabilize_step();
    bool stable() const { return stable_; }

    int col_pos() const { return col_; }  // 1-based
    int row_pos() const { return row_pos_; }
    int rows_shown() const { return data_rows_; }
    const std::vector<BrowseColumn>& columns() const { return columns_; }

  private:
    void layout();
    int visible_right_col() const;  // last column index (1-based) that fits from left_col_
    void ensure_visible();
    std::string cell_text(const values::Value& v, int width) const;
    void draw_headings();
    // Calls draw(column, x, separator x or -1) for each visible column, left to right.
    void for_each_visible(const std::function<void(int, int, int)>& draw) const;
    void touch() {
        stable_ = false;
        next_row_ = 0;
    }

    Term& term_;
    int top_, left_, bottom_, right_;
    std::vector<BrowseColumn> columns_;
    bool laid_out_ = false;
    int data_top_ = 0;   // screen row of the first data row
    int data_rows_ = 0;  // data rows in the window
    int row_pos_ = 1;    // window row of the current data row
    int col_ = 1;        // current column
    int left_col_ = 1;   // first visible column
    int next_row_ = 0;   // redraw progress: 0 = headings, then window rows
    bool stable_ = false;
};

// A cell as the browse shows it: numbers with the layer's default display
// (right-aligned, 2 decimals), dates as MM/DD/YYYY, texts as stored.
std::string display_value(const values::Value& v, int decimals = 2);

}  // namespace screen
